#pragma once
// Mixes the playing effects and the one music stream into the mix format. It has no device and no clock of its
// own: whoever pulls frames from it drives it (an audio device's thread, or a virtual clock).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/sound/pcm_sound.h"
#include "engine/sound/pcm_stream.h"

namespace engine {

/// The left and right levels an effect or the music is mixed at (0..1 each).
struct MixLevels {
    float left = 0.0F;
    float right = 0.0F;
};

/// Effects that overlap freely and one music channel, mixed frame by frame. Levels: an effect sounds at the
/// effects volume times its gain (at most 1), panned by lowering the far side only; the music at its volume.
/// Pitch plays an effect faster or slower (and higher or lower), read between samples by straight lines. While
/// an effect marked as a name sounds (not paused), the other effects, the other voice lines and the music are
/// lowered by the name ducking rule, ramped frame by frame. Not thread-safe: its owner serialises the calls.
class SoundMixer {
public:
    /// Effects that may sound at once; one more is refused rather than letting the mix's work grow unbounded.
    static constexpr std::size_t kMaxEffects = 256;
    /// The slowest and fastest pitch; a pitch that is not a positive number plays at 1.
    static constexpr float kMinPitch = 0.125F;
    static constexpr float kMaxPitch = 8.0F;

    /// How one effect is to play.
    struct Effect {
        std::shared_ptr<const PcmSound> sound;
        bool loop = false;
        float pitch = 1.0F;
        float pan = 0.0F;  // -1 left .. 1 right
        float gain = 1.0F;
        bool name = false;    // a spoken name: the rest of the mix gives way while it sounds
        bool speech = false;  // another voice line: it gives way to a name further than the other effects
    };

    /// Starts an effect; returns its id, or 0 when it has no sound or kMaxEffects are sounding.
    unsigned play(Effect effect);
    void pauseAllEffects();
    void resumeAllEffects();
    /// Ends every effect at once.
    void stopAllEffects();
    void setEffectsVolume(float volume);

    /// Puts `stream` on the music channel, playing; returns the stream it replaces (for its owner to let go of
    /// outside any lock).
    std::unique_ptr<PcmStream> setMusic(std::unique_ptr<PcmStream> stream, bool loop);
    void pauseMusic();
    void resumeMusic();
    /// Takes the music off its channel; returns it (null if none).
    std::unique_ptr<PcmStream> takeMusic();
    void setMusicVolume(float volume);

    /// Mixes the next `frames` frames into `out` (two samples a frame), replacing what was there. Effects that
    /// end are let go.
    void mix(std::int16_t* out, std::size_t frames);

    [[nodiscard]] std::size_t effectCount() const { return voices_.size(); }
    [[nodiscard]] std::size_t pausedEffectCount() const;
    /// The levels effect `id` is mixed at now (with the ducking of the last frame mixed), or nullopt when it is
    /// not sounding.
    [[nodiscard]] std::optional<MixLevels> effectLevels(unsigned id) const;
    /// True while music is on its channel and has not ended (paused or not).
    [[nodiscard]] bool musicPlaying() const { return music_ != nullptr && !musicEnded_; }
    [[nodiscard]] bool musicPaused() const { return musicPlaying() && musicPaused_; }
    [[nodiscard]] float musicLevel() const { return musicVolume_; }
    /// The gains the other effects, the other voice lines and the music are mixed at because of the names, as of
    /// the last frame mixed (1 = not lowered).
    [[nodiscard]] float duckGain() const;
    [[nodiscard]] float speechDuckGain() const;
    [[nodiscard]] float musicDuckGain() const;

private:
    /// One sounding effect. Its place in the sound is a frame count in 32.32 fixed point, so a pitch adds the
    /// same step every frame and the mix comes out the same on every run.
    struct Voice {
        unsigned id = 0;
        std::shared_ptr<const PcmSound> sound;
        std::uint64_t position = 0;
        std::uint64_t step = 0;
        float pan = 0.0F;
        float gain = 1.0F;
        bool loop = false;
        bool paused = false;
        bool name = false;
        bool speech = false;
    };

    /// The levels of the effect before any ducking.
    [[nodiscard]] MixLevels levelsOf(const Voice& v) const;
    /// Adds the voice's next frames to the accumulator, each times its entry of `duck` when given; false when
    /// the voice has ended.
    bool mixVoice(Voice& v, float* acc, const float* duck, std::size_t frames) const;
    void mixMusic(float* acc, std::size_t frames);
    /// Fills duckRamp_ with the ducking depth of each of the next `frames` frames.
    void rampDucking(std::size_t frames);

    std::vector<Voice> voices_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.0F;
    std::unique_ptr<PcmStream> music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    bool musicEnded_ = false;
    float musicVolume_ = 1.0F;
    float duckDepth_ = 0.0F;                // how far ducked by the last frame mixed: 0 not at all .. 1 fully
    std::vector<float> duckRamp_;           // the ducking depth of each frame being mixed
    std::vector<float> acc_;                // the frame being mixed, before rounding
    std::vector<std::int16_t> musicBlock_;  // music read for this mix
};

}  // namespace engine
