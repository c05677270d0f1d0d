#pragma once
// An audio backend that plays nothing and records every call with the virtual time it was made.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine {

/// One recorded audio call.
struct AudioCall {
    double time = 0.0;    // virtual seconds (director time) when the call was made
    std::string channel;  // "music" or "effect"
    std::string call;     // play, pause, resume, stop, volume, pauseAll, resumeAll, end
    std::string file;     // for play
    bool loop = false;    // for play
    float pitch = 1.0F;   // effect play
    float pan = 0.0F;     // effect play
    float gain = 1.0F;    // effect play
    float value = 0.0F;   // volume
    bool take = false;    // effect play of a kept take in place of the shipped voice `file`
    bool name = false;    // effect play: a spoken name, which the rest of the mix gives way to
    bool ducked = false;  // effect play: not a name, and started while a name was sounding, so lowered
};

/// Records calls in order; `onCall`, when set, sees each call as it is made (the headless trace). It keeps the
/// names in front as the mixers do: given `soundSeconds`, it knows while a name sounds, and marks the effects
/// that start under one as ducked.
class RecordingAudio final : public AudioBackend {
public:
    void playMusic(const std::string& fileName, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) override;
    unsigned playTake(const std::string& voiceName, const MonoSound& take) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }
    void end() override;

    [[nodiscard]] const std::vector<AudioCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    /// Files of effect plays, in order.
    [[nodiscard]] std::vector<std::string> effectFiles() const;
    std::function<void(const AudioCall&)> onCall;
    /// The decoded length of a sound in seconds, or a negative number when it cannot play. Asked about a name
    /// after its play call has been seen by onCall.
    std::function<double(const std::string& file)> soundSeconds;
    /// True while a name played through this backend is sounding (not paused), at the director's time; the
    /// other sounds are then lowered.
    [[nodiscard]] bool nameSounding();

private:
    /// A name that has been played: from when (director seconds) and, once known, until when.
    struct SoundingName {
        std::string file;
        double start = 0.0;
        float pitch = 1.0F;
        double end = -1.0;         // not yet known
        double pausedLeft = -1.0;  // while paused: the seconds left
    };
    /// Works out the names' ends and lets go of the names that have ended by `now`.
    void settleNames(double now);
    std::vector<SoundingName> names_;
    void record(AudioCall c);
    std::vector<AudioCall> calls_;
    float musicVolume_ = 1.0F;
    float effectsVolume_ = 1.0F;
    unsigned nextId_ = 1;
};

}  // namespace engine
