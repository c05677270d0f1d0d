// Mixing effects and music in the mix format.

#include "engine/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/name_ducking.h"

namespace engine {

namespace {

// Sums music and effect voices into a float buffer, then rounds and clips the result to 16 bits.
// For each block the ducking depth is ramped first, because music and voices both read that ramp
// frame by frame. A sounding name voice drives the depth up and is not lowered itself. Voice
// positions and the depth carry over between blocks, so sound continues without a jump.
constexpr int kFractionBits = 32;
constexpr double kOne = 4294967296.0;  // 1 in 32.32 fixed point
constexpr float kInverseOne = 1.0F / 4294967296.0F;
constexpr std::size_t kChannels = PcmFormat::kChannels;

// NaN has its own case because std::clamp would pass it through into the mix.
float clampedVolume(float volume) {
    return std::isnan(volume) ? 0.0F : std::clamp(volume, 0.0F, 1.0F);
}

/// The gain at ducking depth `depth` (0 not lowered .. 1 fully) for a class lowered to `ducked` at full depth.
float duckedBy(float depth, float ducked) {
    // With depth 0.5 and ducked 0.4 the gain is 1 - 0.5 * 0.6 = 0.7.
    return 1.0F - depth * (1.0F - ducked);
}

// Source frames to advance per output frame, in fixed point. A zero, negative or non-finite pitch
// counts as 1, which gives 4294967296: exactly one frame.
std::uint64_t stepFor(float pitch) {
    const float p =
        std::isfinite(pitch) && pitch > 0.0F ? std::clamp(pitch, SoundMixer::kMinPitch, SoundMixer::kMaxPitch) : 1.0F;
    return static_cast<std::uint64_t>(std::llround(static_cast<double>(p) * kOne));
}

}  // namespace

unsigned SoundMixer::play(Effect effect) {
    // An empty sound must not become a voice: mixVoice takes the position modulo the sound's
    // length when looping, which would divide by zero.
    if (!effect.sound || effect.sound->frames() == 0 || voices_.size() >= kMaxEffects) {
        return 0;
    }
    Voice v;
    v.id = nextId_++;
    if (nextId_ == 0) {
        nextId_ = 1;  // 0 means "did not play"
    }
    v.sound = std::move(effect.sound);
    v.step = stepFor(effect.pitch);
    v.pan = std::isfinite(effect.pan) ? std::clamp(effect.pan, -1.0F, 1.0F) : 0.0F;
    // Gain has no upper bound here; levelsOf clamps its product with the effects volume, so gain 4
    // at volume 0.25 plays at full level.
    v.gain = std::isnan(effect.gain) ? 0.0F : std::max(0.0F, effect.gain);
    v.loop = effect.loop;
    v.name = effect.name;
    // Name wins over speech, so a voice falls in one ducking class only.
    v.speech = effect.speech && !effect.name;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void SoundMixer::pauseAllEffects() {
    for (Voice& v : voices_) {
        v.paused = true;
    }
}

void SoundMixer::resumeAllEffects() {
    for (Voice& v : voices_) {
        v.paused = false;
    }
}

void SoundMixer::stopAllEffects() {
    voices_.clear();
}

void SoundMixer::setEffectsVolume(float volume) {
    effectsVolume_ = clampedVolume(volume);
}

// Hands the replaced stream back, so the caller decides when it is destroyed. The new one is read
// from wherever it stands; null leaves no music.
std::unique_ptr<PcmStream> SoundMixer::setMusic(std::unique_ptr<PcmStream> stream, bool loop) {
    std::unique_ptr<PcmStream> old = std::move(music_);
    music_ = std::move(stream);
    musicLoop_ = loop;
    musicPaused_ = false;
    musicEnded_ = false;
    return old;
}

void SoundMixer::pauseMusic() {
    // Without music there is nothing to pause, so the flag stays false.
    musicPaused_ = music_ != nullptr;
}

void SoundMixer::resumeMusic() {
    musicPaused_ = false;
}

std::unique_ptr<PcmStream> SoundMixer::takeMusic() {
    musicPaused_ = false;
    musicEnded_ = false;
    return std::move(music_);
}

void SoundMixer::setMusicVolume(float volume) {
    musicVolume_ = clampedVolume(volume);
}

std::size_t SoundMixer::pausedEffectCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.paused; }));
}

// Like the two getters below, this reflects the depth reached at the last mixed frame.
float SoundMixer::duckGain() const {
    return duckedBy(duckDepth_, NameDucking::kDuckedGain);
}

float SoundMixer::speechDuckGain() const {
    return duckedBy(duckDepth_, NameDucking::kSpeechDuckedGain);
}

float SoundMixer::musicDuckGain() const {
    return duckedBy(duckDepth_, NameDucking::kMusicDuckedGain);
}

// Pan only lowers the far side; the centre keeps both at full level. Level 0.8 with pan 0.5 gives
// left 0.4 and right 0.8. Ducking is left out because mixVoice applies it per frame.
MixLevels SoundMixer::levelsOf(const Voice& v) const {
    const float level = clampedVolume(effectsVolume_ * v.gain);
    return {level * std::min(1.0F, 1.0F - v.pan), level * std::min(1.0F, 1.0F + v.pan)};
}

std::optional<MixLevels> SoundMixer::effectLevels(unsigned id) const {
    const auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (id == 0 || it == voices_.end()) {
        return std::nullopt;
    }
    MixLevels levels = levelsOf(*it);
    if (!it->name) {
        const float duck = it->speech ? speechDuckGain() : duckGain();
        levels.left *= duck;
        levels.right *= duck;
    }
    return levels;
}

// Adds the voice to acc, interpolating linearly between neighbouring source frames: a quarter of
// the way from 100 to 200 gives 125. Returns false once a voice that does not loop is used up,
// which makes mix() drop it.
bool SoundMixer::mixVoice(Voice& v, float* acc, const float* duck, std::size_t frames) const {
    const std::size_t n = v.sound->frames();
    const std::uint64_t end = static_cast<std::uint64_t>(n) << kFractionBits;
    const std::int16_t* s = v.sound->samples.data();
    const MixLevels level = levelsOf(v);
    const float ducked = v.speech ? NameDucking::kSpeechDuckedGain : NameDucking::kDuckedGain;
    for (std::size_t i = 0; i < frames; ++i) {
        if (v.position >= end) {
            if (!v.loop) {
                return false;
            }
            // The modulo keeps the overshoot so the loop stays in time: position 3.5 in a
            // three-frame sound becomes 0.5. It also copes with a step longer than the sound.
            v.position %= end;
        }
        const auto at = static_cast<std::size_t>(v.position >> kFractionBits);
        const float fraction = static_cast<float>(v.position & 0xFFFFFFFFU) * kInverseOne;
        // The last frame blends into the first when looping; otherwise it is held, so nothing past
        // the end is read.
        const std::size_t next = at + 1 < n ? at + 1 : (v.loop ? 0 : at);
        const float d = duck != nullptr ? duckedBy(duck[i], ducked) : 1.0F;
        for (std::size_t c = 0; c < kChannels; ++c) {
            const auto a = static_cast<float>(s[at * kChannels + c]);
            const auto b = static_cast<float>(s[next * kChannels + c]);
            acc[i * kChannels + c] += (a + (b - a) * fraction) * (c == 0 ? level.left : level.right) * d;
        }
        v.position += v.step;
    }
    return v.loop || v.position < end;
}

void SoundMixer::mixMusic(float* acc, std::size_t frames) {
    musicBlock_.resize(frames * kChannels);
    std::size_t got = 0;
    bool rewound = false;
    while (got < frames) {
        // A short read means the stream has ended. For 512 frames, a read of 200 is followed by a
        // rewind and a request for the other 312.
        const std::size_t read = music_->read(musicBlock_.data() + got * kChannels, frames - got);
        got += read;
        if (got == frames) {
            break;
        }
        // The track ended inside this block: go round again when it loops (a track that gives nothing even from
        // its start has ended for good).
        if (!musicLoop_ || (rewound && read == 0) || !music_->rewind()) {
            // Stays set until setMusic or takeMusic clears it, so later blocks skip the ended
            // stream.
            musicEnded_ = true;
            break;
        }
        rewound = true;
    }
    // Only frames actually read are added; the rest of the block gets no music.
    for (std::size_t i = 0; i < got * kChannels; ++i) {
        acc[i] += static_cast<float>(musicBlock_[i]) * musicVolume_ *
                  duckedBy(duckRamp_[i / kChannels], NameDucking::kMusicDuckedGain);
    }
}

void SoundMixer::rampDucking(std::size_t frames) {
    // Checked once per block, before voices are mixed; a paused name does not hold the others
    // down.
    const bool nameSounding =
        std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.name && !v.paused; });
    const double seconds = nameSounding ? NameDucking::kDownSeconds : NameDucking::kUpSeconds;
    // Depth change per frame for a full 0 to 1 ramp: 0.1 s would take 4410 frames.
    const auto step = static_cast<float>(1.0 / (seconds * PcmFormat::kRate));
    duckRamp_.resize(frames);
    for (float& depth : duckRamp_) {
        duckDepth_ = nameSounding ? std::min(1.0F, duckDepth_ + step) : std::max(0.0F, duckDepth_ - step);
        depth = duckDepth_;
    }
}

void SoundMixer::mix(std::int16_t* out, std::size_t frames) {
    acc_.assign(frames * kChannels, 0.0F);
    rampDucking(frames);
    if (music_ && !musicPaused_ && !musicEnded_) {
        mixMusic(acc_.data(), frames);
    }
    std::erase_if(voices_, [this, frames](Voice& v) {
        // A paused voice is kept without reaching mixVoice, so its position holds.
        return !v.paused && !mixVoice(v, acc_.data(), v.name ? nullptr : duckRamp_.data(), frames);
    });
    for (std::size_t i = 0; i < frames * kChannels; ++i) {
        // Clipping waits until everything is summed, and must precede the cast, since a float
        // outside the 16-bit range has no defined conversion: 40000 becomes 32767.
        const float sample = std::clamp(std::nearbyint(acc_[i]), -32768.0F, 32767.0F);
        out[i] = static_cast<std::int16_t>(sample);
    }
}

}  // namespace engine
