#pragma once
// A grown-up's kept takes: one 16-bit mono WAV file per recorded word in the voices folder, and the switch
// between "our voices" and "the game's voices". Nothing here is ever lost to a failed write: a take replaces
// the old one only once it is whole on the disk.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/file_store.h"
#include "engine/mono_sound.h"
#include "shell/voice_words.h"

/// The outcome of keeping, removing or switching: done, or a plain sentence for the grown-up.
struct TakeOutcome {
    bool done = false;
    std::string sentence;  // empty when done
};

/// The kept takes of one voices folder. Owns its file store.
class VoiceTakes {
public:
    /// Opens the folder (it need not exist yet) and clears what a write cut short left behind.
    explicit VoiceTakes(std::unique_ptr<engine::FileStore> store);

    /// The folder the game uses: $POMVILLA_VOICES if set, else $XDG_DATA_HOME/pomvilla/voices, else
    /// $HOME/.local/share/pomvilla/voices.
    static std::string defaultFolder();

    /// Prepares a raw recording for `word` and keeps it in place of the previous take. A refused recording or a
    /// failed write leaves the previous take as it was and says why. Keeping the first take turns "our voices" on.
    TakeOutcome keep(const VoiceWord& word, const engine::MonoSound& raw);
    /// Keeps a take already made ready by engine::prepareTake (the recording screen prepares it to play it back).
    TakeOutcome keepPrepared(const VoiceWord& word, const engine::MonoSound& prepared);
    /// Removes the take of `word` (the shipped voice plays again).
    TakeOutcome remove(const VoiceWord& word);
    /// Removes every take.
    TakeOutcome removeAll();

    [[nodiscard]] bool has(const VoiceWord& word) const;
    /// Number of kept takes.
    [[nodiscard]] int count() const { return static_cast<int>(kept_.size()); }

    /// True while kept takes play in place of the shipped voices ("our voices").
    [[nodiscard]] bool ourVoices() const { return ourVoices_; }
    /// Switches between "our voices" (true) and "the game's voices", kept between runs.
    TakeOutcome setOurVoices(bool on);

    /// The take to play for the shipped voice `voice`: only when "our voices" is on and a take of that word is
    /// kept. A take that cannot be read is logged once and the shipped voice plays.
    std::optional<engine::MonoSound> takeToPlay(const std::string& voice);
    /// The kept take of `word` as stored (to hear it back), whatever the switch says.
    std::optional<engine::MonoSound> storedTake(const VoiceWord& word);

    [[nodiscard]] const std::string& folder() const { return store_->folder(); }

    /// Where the platform keeps the folder's files later than they are written (the page), a change can be lost
    /// after it was reported done; the folder then holds again what was last kept. Takes in such a loss since the
    /// last call: reads the folder again and returns the plain sentence for the grown-up; empty when none.
    std::string takeLostChange();

private:
    /// Learns the kept takes and the switch from the folder.
    void readFolder();
    std::optional<engine::MonoSound> load(const std::string& takeName);
    std::unique_ptr<engine::FileStore> store_;
    std::set<std::string> kept_;     // take file names present in the folder
    std::set<std::string> damaged_;  // takes already logged as unreadable
    bool ourVoices_ = true;
    std::vector<VoiceWord> words_;
};

/// The process-wide takes, opened on first use at VoiceTakes::defaultFolder().
VoiceTakes& voiceTakes();
/// Replaces the process-wide takes (a test's own folder); null goes back to the default folder on next use.
void useVoiceTakes(std::unique_ptr<VoiceTakes> takes);
