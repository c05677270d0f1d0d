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
};

/// Records calls in order; `onCall`, when set, sees each call as it is made (the headless trace).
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

private:
    void record(AudioCall c);
    std::vector<AudioCall> calls_;
    float musicVolume_ = 1.0F;
    float effectsVolume_ = 1.0F;
    unsigned nextId_ = 1;
};

}  // namespace engine
