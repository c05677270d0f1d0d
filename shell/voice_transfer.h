#pragma once
// Moving a family's takes between devices: every kept take copied to a folder of WAV files, and such a folder's
// takes brought back in. An imported file is untrusted: it is read by the bounded WAV reader and made ready like
// a new recording, so a damaged, foreign or overlong file is left out and counted.

#include <string>

#include "engine/file_store.h"
#include "shell/voice_takes.h"

/// What a transfer did, as one plain sentence, with its counts.
struct TransferOutcome {
    int moved = 0;    // takes written
    int refused = 0;  // files that could not be used, or takes that could not be written
    std::string sentence;
};

/// The folder takes are exported to and imported from: $POMVILLA_VOICES_EXPORT if set, else
/// "$HOME/Pomvilla voices".
std::string exportFolder();

/// Writes every kept take, named after its voice, into `to` (each written whole, replacing a file there).
TransferOutcome exportTakes(VoiceTakes& takes, engine::FileStore& to);
/// Keeps, in place of the current take, every file in `from` named after a recordable word that reads and
/// prepares as a take.
TransferOutcome importTakes(VoiceTakes& takes, const engine::FileStore& from);
