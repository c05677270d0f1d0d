// The audio checks: real files only, the two music tracks on the music channel, effects played plainly.
#include "tests/soak/audio_watch.h"

#include <filesystem>
#include <limits>

#include "shell/settings.h"

namespace soak {

namespace {

/// The volume the game uses for "silent": the smallest normal float, so the music never stops or rewinds.
constexpr float kSilent = std::numeric_limits<float>::min();

// std::to_string prints six decimals, so kSilent would read "0.000000", just like a true zero; the
// word keeps the two apart in a fault message.
std::string volumeText(float v) {
    return v == kSilent ? std::string("silent") : std::to_string(v);
}

}  // namespace

AudioWatch::AudioWatch(const std::string& assetDir) {
    // Not recursive: a file in a subfolder is not collected, and names are kept without their
    // path.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(assetDir)) {
        if (entry.is_regular_file()) {
            assetFiles_.insert(entry.path().filename().string());
        }
    }
}

std::string AudioWatch::checkNewCalls(const std::vector<engine::AudioCall>& calls) {
    // checked_ carries over between calls, so each record is examined once. A fault returns before
    // the increment, so the next call reports the same record again.
    for (; checked_ < calls.size(); ++checked_) {
        const engine::AudioCall& c = calls[checked_];
        const std::string what = c.channel + " " + c.call + (c.file.empty() ? "" : " \"" + c.file + "\"");
        // Negating the in-range test also catches NaN, for which both comparisons are false.
        if (c.call == "volume" && !(c.value >= 0.0F && c.value <= 1.0F)) {
            return what + ": volume " + std::to_string(c.value) + " is outside 0..1";
        }
        if (c.call != "play") {
            continue;
        }
        if (!assetFiles_.contains(c.file)) {
            return what + ": the asset folder has no such file";
        }
        if (c.channel == "music") {
            if (c.file != "SplashMusic.mp3" && c.file != "GameMusic.mp3") {
                return what + ": only the two music tracks may play on the music channel";
            }
            if (!c.loop) {
                return what + ": music must loop";
            }
        } else if (c.loop || c.pitch != 1.0F || c.pan != 0.0F || c.gain != 1.0F) {
            return what + ": an effect plays once, at pitch 1, pan 0 and gain 1";
        }
    }
    return {};
}

std::string AudioWatch::checkLevels(const engine::RecordingAudio& audio, bool inBackground) {
    const std::vector<engine::AudioCall>& calls = audio.calls();
    // Has its own position, independent of checkNewCalls. The current inBackground is applied to
    // all records since the last look, so after a skipped frame a play from the foreground could
    // be judged as a background one.
    for (; levelsChecked_ < calls.size(); ++levelsChecked_) {
        const engine::AudioCall& c = calls[levelsChecked_];
        if (inBackground && c.call == "play") {
            return c.channel + " play \"" + c.file + "\" while the game is in the background";
        }
    }
    // The condition groups as (inBackground || Music == 0). With music off in the foreground,
    // music is expected at kSilent but effects at 1.
    const float music = inBackground || Music == 0 ? kSilent : 1.0F;
    const float effects = inBackground ? kSilent : 1.0F;
    const char* state = inBackground ? "in the background" : Music == 0 ? "with music off" : "with music on";
    // Compared exactly, so a volume of 0 is a fault even when silence is expected.
    if (audio.musicVolume() != music) {
        return std::string("music volume is ") + volumeText(audio.musicVolume()) + " " + state + "; it should be " +
               volumeText(music);
    }
    if (audio.effectsVolume() != effects) {
        return std::string("effects volume is ") + volumeText(audio.effectsVolume()) + " " + state + "; it should be " +
               volumeText(effects);
    }
    return {};
}

}  // namespace soak
