#pragma once
// The engine's own audio backend: sounds loaded by the sound bank, mixed by the sound mixer, pulled by a device
// (or, with none, by whoever calls pull(), such as a virtual clock).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/sound_bank.h"
#include "engine/sound/sound_mixer.h"

namespace engine {

/// Plays music and effects through the engine's mixer. Files are read by bare name through the asset root and
/// decoded on the game thread; the device's thread only mixes. When a device is given but cannot be opened, the
/// backend is silent: sounds are still loaded (so a damaged file is still reported) but none plays, and the
/// volumes are kept. Volumes are 0..1; a tiny positive volume keeps a sound playing, inaudibly.
class MixerAudio final : public AudioBackend {
public:
    /// Starts `device` pulling the mix; with no device the mix moves only as pull() is called.
    explicit MixerAudio(std::unique_ptr<AudioDevice> device = nullptr);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    MixerAudio(MixerAudio&&) = delete;
    MixerAudio& operator=(MixerAudio&&) = delete;

    void playMusic(const std::string& fileName, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) override;
    /// Plays the take from memory, converted to the mix format; the shipped voice is never read. An empty take
    /// plays the shipped voice instead.
    unsigned playTake(const std::string& voiceName, const MonoSound& take) override;
    /// Decodes them ahead on the sound bank's worker.
    void preloadEffects(const std::vector<std::string>& fileNames) override;
    void preloadMusic(const std::string& fileName) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }
    void end() override;

    /// Mixes the next `frames` frames into `out`; safe on any one thread besides the game's.
    void pull(std::int16_t* out, std::size_t frames);

    /// False when a device was given and could not be opened, and after end().
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isMusicPlaying() const;
    [[nodiscard]] bool isMusicPaused() const;
    /// Effects sounding or paused, and paused.
    [[nodiscard]] std::size_t activeEffectCount() const;
    [[nodiscard]] std::size_t pausedEffectCount() const;
    /// The levels effect `id` is mixed at, or nullopt when it is not sounding.
    [[nodiscard]] std::optional<MixLevels> effectLevels(unsigned id) const;

    /// The loader, for its budget of kept effects.
    [[nodiscard]] SoundBank& bank() { return bank_; }

private:
    std::unique_ptr<AudioDevice> device_;
    bool playing_ = true;
    float musicVolume_ = 1.0F;
    float effectsVolume_ = 1.0F;
    SoundBank bank_;            // game thread only
    mutable std::mutex mutex_;  // guards mixer_ against the device's thread
    SoundMixer mixer_;
};

}  // namespace engine
