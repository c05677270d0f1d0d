// Loading sounds: bounded reads, recognition from the bytes, decoding, the kept effects and one line a file.

#include "engine/sound/sound_bank.h"

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/sound/sound_bytes.h"
#include "engine/sound/sound_file.h"

namespace engine {

namespace {
constexpr const char* kTag = "audio";
}  // namespace

void SoundBank::report(const char* kind, const std::string& fileName, const std::string& what) {
    if (reported_.insert(fileName).second) {
        log(LogPriority::Error, kTag, std::string(kind) + " \"" + fileName + "\" " + what);
    }
}

void SoundBank::refuse(const char* kind, const std::string& fileName, const std::string& why) {
    refused_.insert(fileName);
    report(kind, fileName, why);
}

std::shared_ptr<const PcmSound> SoundBank::effect(const std::string& fileName) {
    if (auto it = kept_.find(fileName); it != kept_.end()) {
        it->second.lastAsked = ++asks_;
        return it->second.sound;
    }
    if (refused_.contains(fileName)) {
        return nullptr;
    }
    // Decoded ahead, or read and decoded now: the same result, and the read and any fault reported here either way.
    std::optional<EffectLoad> ahead = preloader_.take(fileName);
    if (ahead && assetPath(fileName)) {
        noteAssetRead(fileName);
    }
    EffectLoad load = ahead ? std::move(*ahead) : loadEffectFile(fileName, true);
    if (!load.readable) {
        refuse("sound", fileName, load.why + ": silent");
        return nullptr;
    }
    EffectBytes& loaded = load.loaded;
    if (!loaded.sound) {
        refuse("sound", fileName, loaded.problem);
        return nullptr;
    }
    if (!loaded.problem.empty()) {
        report("sound", fileName, loaded.problem);
    }
    auto sound = std::make_shared<const PcmSound>(std::move(*loaded.sound));
    // Room is made before the new sound is kept, so it is never the one let go.
    keptBytes_ += sound->bytes();
    trim();
    kept_.emplace(fileName, Kept{sound, ++asks_});
    return sound;
}

std::unique_ptr<PcmStream> SoundBank::music(const std::string& fileName) {
    if (refused_.contains(fileName)) {
        return nullptr;
    }
    // Opened ahead, or read and opened now: the same stream, and the read and any fault reported here either way.
    std::optional<MusicLoad> ahead = preloader_.takeMusic(fileName);
    if (ahead && assetPath(fileName)) {
        noteAssetRead(fileName);
    }
    MusicLoad load = ahead ? std::move(*ahead) : loadMusicFile(fileName, true);
    if (!load.readable) {
        refuse("music", fileName, load.why + ": silent");
        return nullptr;
    }
    MusicBytes& opened = load.opened;
    if (!opened.stream) {
        refuse("music", fileName, opened.problem);
        return nullptr;
    }
    if (!opened.problem.empty()) {
        report("music", fileName, opened.problem);
    }
    return std::move(opened.stream);
}

void SoundBank::trim() {
    while (keptBytes_ > budget_) {
        auto oldest = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->second.sound.use_count() == 1 &&
                (oldest == kept_.end() || it->second.lastAsked < oldest->second.lastAsked)) {
                oldest = it;
            }
        }
        if (oldest == kept_.end()) {
            return;  // everything kept is held elsewhere
        }
        keptBytes_ -= oldest->second.sound->bytes();
        kept_.erase(oldest);
    }
}

void SoundBank::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void SoundBank::preload(const std::vector<std::string>& fileNames) {
    std::vector<std::string> wanted;
    for (const std::string& name : fileNames) {
        if (!kept_.contains(name) && !refused_.contains(name)) {
            wanted.push_back(name);
        }
    }
    preloader_.wish(wanted);
}

void SoundBank::preloadMusic(const std::string& fileName) {
    if (!refused_.contains(fileName)) {
        preloader_.wishMusic(fileName);
    }
}

void SoundBank::clear() {
    preloader_.stop();
    kept_.clear();
    keptBytes_ = 0;
}

}  // namespace engine
