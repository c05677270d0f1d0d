/*
 * Hands the engine's audio calls to the page through C functions, after turning file names into
 * paths, clamping volumes and choosing a route for each sound. Music and effects both pass through
 * pathOf first, and an empty path means the requested file is not played. The ended_ flag gates
 * the forwarding: once end() has run, no method reaches the page, though the volume setters still
 * update what the getters return.
 */
#include "engine/backends/web_audio.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/name_ducking.h"

// The page's side of the backend (web_audio.js, linked as a JavaScript library).
extern "C" {
void pomvilla_audio_open();
void pomvilla_audio_play_music(const char* path, const char* name, int loop);
void pomvilla_audio_pause_music();
void pomvilla_audio_resume_music();
void pomvilla_audio_stop_music();
void pomvilla_audio_set_music_volume(float volume);
// kind: 1 a name, 2 another voice line, 0 any other effect.
unsigned pomvilla_audio_play_effect(const char* path, const char* name, int loop, float pitch, float pan, float gain,
                                    int kind);
void pomvilla_audio_set_ducking(float effectsGain, float speechGain, float musicGain, double downSeconds,
                                double upSeconds);
unsigned pomvilla_audio_play_take(const char* name, const float* samples, int count, double rate, int kind);
void pomvilla_audio_pause_all_effects();
void pomvilla_audio_resume_all_effects();
void pomvilla_audio_set_effects_volume(float volume);
void pomvilla_audio_end();
}

namespace engine {

namespace {

constexpr const char* kTag = "audio";

float clampVolume(float v) {
    return std::clamp(v, 0.0F, 1.0F);
}

/// Which way the page routes a sound: 1 a name, 2 another voice line, 0 any other effect.
int soundKind(const std::string& fileName) {
    // The name test comes first, so a file that both tests accept is routed as a name.
    if (isNameVoice(fileName)) {
        return 1;
    }
    return isSpokenLine(fileName) ? 2 : 0;
}

}  // namespace

WebAudio::WebAudio() {
    pomvilla_audio_open();
    pomvilla_audio_set_ducking(NameDucking::kDuckedGain, NameDucking::kSpeechDuckedGain, NameDucking::kMusicDuckedGain,
                               NameDucking::kDownSeconds, NameDucking::kUpSeconds);
}

// Calling end() here is harmless after an explicit end(), because the flag makes the second call
// return early.
WebAudio::~WebAudio() {
    end();
}

std::string WebAudio::pathOf(const std::string& fileName, const char* what) {
    const std::optional<std::string> path = assetPath(fileName);
    std::error_code ec;
    // With the error_code argument a failed lookup gives false instead of throwing, so it is
    // handled like an absent file.
    if (path && std::filesystem::is_regular_file(*path, ec)) {
        return *path;
    }
    if (path) {
        switch (assetNotice(fileName).state) {
            case AssetNotice::State::OnItsWay:
                return *path;  // the page's side waits for the file, then plays it
            case AssetNotice::State::Lost:
                return {};  // the page has said once that it stays silent
            // Leaves the switch for the report below: the file was not found on disk and the
            // notice gives no other reason for it.
            case AssetNotice::State::InPlace:
                break;
        }
    }
    // insert().second is true only the first time a name is added, so repeated requests log one
    // line. Music and effects share the set, so a name reported for one is not reported again for
    // the other.
    if (missing_.insert(fileName).second) {
        log(LogPriority::Warn, kTag, std::string(what) + " file missing: " + fileName);
    }
    return {};
}

void WebAudio::playMusic(const std::string& fileName, bool loop) {
    if (ended_) {
        return;
    }
    const std::string path = pathOf(fileName, "music");
    if (path.empty()) {
        // A track without a path also ends the one playing before it, so the old music does not
        // carry on in its place.
        pomvilla_audio_stop_music();
        return;
    }
    pomvilla_audio_play_music(path.c_str(), fileName.c_str(), loop ? 1 : 0);
}

void WebAudio::pauseMusic() {
    if (!ended_) {
        pomvilla_audio_pause_music();
    }
}

void WebAudio::resumeMusic() {
    if (!ended_) {
        pomvilla_audio_resume_music();
    }
}

void WebAudio::stopMusic() {
    if (!ended_) {
        pomvilla_audio_stop_music();
    }
}

void WebAudio::setMusicVolume(float volume) {
    // Stored before the ended_ check, so musicVolume() returns the clamped value even after end().
    musicVolume_ = clampVolume(volume);
    if (!ended_) {
        pomvilla_audio_set_music_volume(musicVolume_);
    }
}

unsigned WebAudio::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    if (ended_) {
        return 0;
    }
    const std::string path = pathOf(fileName, "effect");
    if (path.empty()) {
        return 0;
    }
    // Pan and gain are limited here while pitch passes unchanged: a pan of -1.5 and a gain of 2
    // arrive as -1 and 1.
    return pomvilla_audio_play_effect(path.c_str(), fileName.c_str(), loop ? 1 : 0, pitch, std::clamp(pan, -1.0F, 1.0F),
                                      clampVolume(gain), soundKind(fileName));
}

unsigned WebAudio::playTake(const std::string& voiceName, const MonoSound& take) {
    if (ended_) {
        return 0;
    }
    // A take with no usable rate or no samples falls back to the voice's own file, played once at
    // pitch 1, centred and at full gain. A missing file then gives 0, as for any effect.
    if (take.rate <= 0 || take.samples.empty()) {
        return playEffect(voiceName, false, 1.0F, 0.0F, 1.0F);
    }
    return pomvilla_audio_play_take(voiceName.c_str(), take.samples.data(), static_cast<int>(take.samples.size()),
                                    static_cast<double>(take.rate), soundKind(voiceName));
}

void WebAudio::pauseAllEffects() {
    if (!ended_) {
        pomvilla_audio_pause_all_effects();
    }
}

void WebAudio::resumeAllEffects() {
    if (!ended_) {
        pomvilla_audio_resume_all_effects();
    }
}

void WebAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (!ended_) {
        pomvilla_audio_set_effects_volume(effectsVolume_);
    }
}

void WebAudio::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    pomvilla_audio_end();
}

}  // namespace engine
