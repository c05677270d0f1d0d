// Kept takes on the disk: written whole, read as untrusted bytes, and the "our voices" switch as a marker file.

#include "shell/voice_takes.h"

#include <cstdlib>

#include "engine/kept_folders.h"
#include "engine/log.h"
#include "engine/take_preparation.h"
#include "engine/wav_file.h"
#include "shell/settings.h"

namespace {

/// Present in the folder while "the game's voices" is chosen.
constexpr const char* kGameVoicesMarker = "game-voices.choice";
constexpr const char* kTakeSuffix = ".wav";

TakeOutcome done() {
    return TakeOutcome{true, {}};
}

TakeOutcome failed(std::string sentence) {
    return TakeOutcome{false, std::move(sentence)};
}

}  // namespace

// The word list is fixed here from whichLanguage and filters what readFolder() finds, so a later
// change of language is not followed. The store is used at once and must not be null.
VoiceTakes::VoiceTakes(std::unique_ptr<engine::FileStore> store)
    : store_(std::move(store)), words_(voiceWords(whichLanguage)) {
    store_->clearLeftovers();
    readFolder();
}

void VoiceTakes::readFolder() {
    // Only files named after a recordable word are takes; anything else a family put in the folder is left be.
    std::set<std::string> takeNames;
    for (const VoiceWord& w : words_) {
        takeNames.insert(w.take);
    }
    // Both sets start again from empty: a take that has gone from the folder is forgotten, and one
    // that still cannot be read is logged once more.
    kept_.clear();
    damaged_.clear();
    for (const std::string& name : store_->list(kTakeSuffix)) {
        if (takeNames.contains(name)) {
            kept_.insert(name);
        }
    }
    // The switch is stored as the absence of the marker, so a new, empty folder starts on "our
    // voices".
    ourVoices_ = !store_->exists(kGameVoicesMarker);
}

std::string VoiceTakes::takeLostChange() {
    std::string why = engine::folderKeeper().takeLostChange(store_->folder());
    // Only a reported loss leads to a new read; without it kept_ and ourVoices_ would go on
    // describing the lost change.
    if (!why.empty()) {
        readFolder();
    }
    return why;
}

std::string VoiceTakes::defaultFolder() {
    if (const char* dir = std::getenv("POMVILLA_VOICES"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    // Only an absolute path counts here: a relative value such as "data" is passed over and HOME
    // decides.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::string(data) + "/pomvilla/voices";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/pomvilla/voices";
}

TakeOutcome VoiceTakes::keep(const VoiceWord& word, const engine::MonoSound& raw) {
    const engine::PreparedTake prepared = engine::prepareTake(raw);
    if (!prepared.ok()) {
        return failed(prepared.sentence);
    }
    return keepPrepared(word, prepared.sound);
}

TakeOutcome VoiceTakes::keepPrepared(const VoiceWord& word, const engine::MonoSound& prepared) {
    // The disk comes before the sets, so a failed write leaves kept_ and damaged_ as they were.
    const std::vector<std::uint8_t> bytes = engine::encodeWav(prepared);
    if (std::string why = store_->writeWhole(word.take, bytes); !why.empty()) {
        return failed(std::move(why));
    }
    // Must be read before the insert below, after which kept_ is not empty.
    const bool first = kept_.empty();
    kept_.insert(word.take);
    damaged_.erase(word.take);
    // Only the step from no takes to one turns the switch on, so a later choice of the game's
    // voices survives further recordings. The take is already stored, so a failed switch does not
    // make the outcome a failure.
    if (first && !ourVoices_) {
        (void)setOurVoices(true);
    }
    return done();
}

TakeOutcome VoiceTakes::remove(const VoiceWord& word) {
    if (std::string why = store_->remove(word.take); !why.empty()) {
        return failed(std::move(why));
    }
    kept_.erase(word.take);
    damaged_.erase(word.take);
    return done();
}

TakeOutcome VoiceTakes::removeAll() {
    // A copy, because the loop erases from kept_ while it walks the names.
    const std::set<std::string> all = kept_;
    for (const std::string& name : all) {
        if (std::string why = store_->remove(name); !why.empty()) {
            // Takes removed so far stay removed: when the second of three fails, count() is 2.
            return failed(std::move(why));
        }
        kept_.erase(name);
    }
    damaged_.clear();
    return done();
}

bool VoiceTakes::has(const VoiceWord& word) const {
    return kept_.contains(word.take);
}

// On removes the marker, off writes an empty one; only its presence is read back. ourVoices_
// changes last, so a failure leaves the switch as it was.
TakeOutcome VoiceTakes::setOurVoices(bool on) {
    if (on) {
        if (std::string why = store_->remove(kGameVoicesMarker); !why.empty()) {
            return failed(std::move(why));
        }
    } else if (std::string why = store_->writeWhole(kGameVoicesMarker, {}); !why.empty()) {
        return failed("The choice could not be stored.");
    }
    ourVoices_ = on;
    return done();
}

std::optional<engine::MonoSound> VoiceTakes::load(const std::string& takeName) {
    const engine::StoredFile file = store_->read(takeName, engine::kMaxWavBytes);
    std::string why = file.error;
    engine::WavReadResult wav;
    if (file.ok()) {
        wav = engine::decodeWav(file.bytes);
        why = wav.error;
    }
    if (why.empty()) {
        return std::move(wav.sound);
    }
    // The insert succeeds only for a new name, which limits the log to one line per take until it
    // is replaced, removed or the folder is read again.
    if (damaged_.insert(takeName).second) {
        engine::log(engine::LogPriority::Warn, "voices",
                    takeName + " cannot be played, the game's voice plays: " + why);
    }
    return std::nullopt;
}

std::optional<engine::MonoSound> VoiceTakes::takeToPlay(const std::string& voice) {
    if (!ourVoices_ || kept_.empty()) {
        return std::nullopt;
    }
    const VoiceWord* word = findVoiceWord(words_, voice);
    if (word == nullptr || !kept_.contains(word->take)) {
        return std::nullopt;
    }
    // The file is read and decoded at each play; no sound is held in memory.
    return load(word->take);
}

std::optional<engine::MonoSound> VoiceTakes::storedTake(const VoiceWord& word) {
    return has(word) ? load(word.take) : std::nullopt;
}

namespace {

std::unique_ptr<VoiceTakes>& takesSlot() {
    static std::unique_ptr<VoiceTakes> takes;
    return takes;
}

}  // namespace

// The reference ends when useVoiceTakes() replaces the slot, so it must not be held across that
// call.
VoiceTakes& voiceTakes() {
    std::unique_ptr<VoiceTakes>& slot = takesSlot();
    if (!slot) {
        slot = std::make_unique<VoiceTakes>(std::make_unique<engine::FileStore>(VoiceTakes::defaultFolder()));
    }
    return *slot;
}

void useVoiceTakes(std::unique_ptr<VoiceTakes> takes) {
    takesSlot() = std::move(takes);
}
