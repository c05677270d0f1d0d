#pragma once
// Moving a family's takes between devices: every kept take copied to a folder of WAV files, and such a folder's
// takes brought back in; or, where files are handed over one at a time (the page), all takes in one zip archive
// of the same WAV files. An imported file is untrusted: it is read by the bounded WAV reader and made ready like
// a new recording, so a damaged, foreign or overlong file is left out and counted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

/// The name an archive of all takes is offered under.
inline constexpr const char* kBundleName = "Pomvilla voices.zip";
/// Largest archive import reads: room for every word's take at a high sample rate.
inline constexpr std::size_t kMaxBundleBytes = std::size_t{192} << 20U;

/// Every kept take, named after its voice, in one zip archive; `out` says how many went in.
std::vector<std::uint8_t> exportBundle(VoiceTakes& takes, TransferOutcome& out);
/// Keeps, in place of the current take, every file of the archive `bundle` named after a recordable word that
/// reads and prepares as a take; a damaged or unusable file is left out and counted, the others kept.
TransferOutcome importBundle(VoiceTakes& takes, std::span<const std::uint8_t> bundle);
