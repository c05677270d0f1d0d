// Take preparation: find the spoken part, keep it with a faded lead and tail, and level it.

#include "engine/take_preparation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "engine/loudness.h"

namespace engine {

namespace {

/// Analysis frames of 10 ms.
constexpr double kFrameSeconds = 0.01;
/// A frame is part of the word when its RMS is within this many dB of the loudest frame's...
constexpr double kActiveBelowLoudestDb = -40.0;
/// ...and above this absolute floor (dBFS), so room noise alone never counts as a word.
constexpr double kActiveFloorDb = -50.0;
/// A take needing more gain than this, in dB, is too quiet to level without lifting the room's noise with it.
constexpr double kMaxGainDb = 30.0;
/// Samples at or beyond this are at full scale; a run this long means the input clipped.
constexpr float kFullScale = 0.999F;
constexpr int kClippedRun = 3;
/// Highest peak a levelled take may have.
constexpr float kMaxPeak = 0.98F;

PreparedTake refuse(TakeRefusal why) {
    PreparedTake t;
    t.refusal = why;
    t.sentence = refusalSentence(why);
    return t;
}

bool clipped(std::span<const float> samples) {
    int run = 0;
    for (const float s : samples) {
        run = std::fabs(s) >= kFullScale ? run + 1 : 0;
        if (run >= kClippedRun) {
            return true;
        }
    }
    return false;
}

double frameDb(std::span<const float> frame) {
    double sum = 0.0;
    for (const float s : frame) {
        sum += static_cast<double>(s) * s;
    }
    const double mean = sum / static_cast<double>(frame.size());
    return mean > 0.0 ? 10.0 * std::log10(mean) : -200.0;
}

/// First and one-past-last sample of the spoken part, or an empty range when nothing was spoken.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

Span spokenPart(std::span<const float> samples, long rate) {
    const auto frame = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(rate) * kFrameSeconds));
    std::vector<double> levels;
    for (std::size_t at = 0; at < samples.size(); at += frame) {
        levels.push_back(frameDb(samples.subspan(at, std::min(frame, samples.size() - at))));
    }
    const double loudest = levels.empty() ? -200.0 : *std::max_element(levels.begin(), levels.end());
    const double threshold = std::max(kActiveFloorDb, loudest + kActiveBelowLoudestDb);
    Span s;
    bool found = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] > threshold) {
            if (!found) {
                s.begin = i * frame;
                found = true;
            }
            s.end = std::min(samples.size(), (i + 1) * frame);
        }
    }
    return found ? s : Span{};
}

}  // namespace

std::string refusalSentence(TakeRefusal refusal) {
    switch (refusal) {
        case TakeRefusal::None:
            return {};
        case TakeRefusal::Empty:
            return "Nothing was recorded. Please record again.";
        case TakeRefusal::TooQuiet:
            return "The recording is too quiet. Please speak louder or closer to the microphone and record again.";
        case TakeRefusal::Clipped:
            return "The recording is too loud and sounds broken. Please speak a little further from the microphone "
                   "and record again.";
        case TakeRefusal::TooShort:
            return "The recording is too short to be a word. Please record again.";
        case TakeRefusal::TooLong:
            return "The recording is longer than 5 seconds. Please say just the word and record again.";
        case TakeRefusal::Uneven:
            return "The recording has a sudden loud noise in it. Please record again in a quiet place.";
    }
    return {};
}

PreparedTake prepareTake(const MonoSound& raw) {
    if (raw.rate <= 0 || raw.samples.empty()) {
        return refuse(TakeRefusal::Empty);
    }
    if (clipped(raw.samples)) {
        return refuse(TakeRefusal::Clipped);
    }
    const Span spoken = spokenPart(raw.samples, raw.rate);
    if (spoken.end <= spoken.begin) {
        return refuse(TakeRefusal::TooQuiet);
    }
    const auto rate = static_cast<double>(raw.rate);
    if (static_cast<double>(spoken.end - spoken.begin) < kMinSpokenSeconds * rate) {
        return refuse(TakeRefusal::TooShort);
    }
    const auto lead = static_cast<std::size_t>(kTakeLeadSeconds * rate);
    const auto tail = static_cast<std::size_t>(kTakeTailSeconds * rate);
    const std::size_t begin = spoken.begin > lead ? spoken.begin - lead : 0;
    const std::size_t end = std::min(raw.samples.size(), spoken.end + tail);
    if (static_cast<double>(end - begin) > kMaxTakeSeconds * rate) {
        return refuse(TakeRefusal::TooLong);
    }

    PreparedTake t;
    t.sound.rate = raw.rate;
    t.sound.samples.assign(raw.samples.begin() + static_cast<std::ptrdiff_t>(begin),
                           raw.samples.begin() + static_cast<std::ptrdiff_t>(end));
    // Faded lead and tail: from silence up to the first sound, and from the last sound down to silence.
    const std::size_t fadeIn = spoken.begin - begin;
    for (std::size_t i = 0; i < fadeIn; ++i) {
        t.sound.samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    const std::size_t fadeOut = end - spoken.end;
    const std::size_t n = t.sound.samples.size();
    for (std::size_t i = 0; i < fadeOut; ++i) {
        t.sound.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }

    const double measured = integratedLufs(t.sound.samples, raw.rate);
    const double gainDb = kShippedVoicesLufs - measured;
    if (measured <= kSilenceLufs || gainDb > kMaxGainDb) {
        return refuse(TakeRefusal::TooQuiet);
    }
    auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    float peak = 0.0F;
    for (const float s : t.sound.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // A level that would push a peak past full scale is lowered to fit; if that leaves the take audibly quieter
    // than the shipped voices, one loud noise stands out of it and the take is refused.
    gain = std::min(gain, kMaxPeak / peak);
    for (float& s : t.sound.samples) {
        s *= gain;
    }
    t.lufs = integratedLufs(t.sound.samples, raw.rate);
    if (t.lufs < kShippedVoicesLufs - kTakeLevelToleranceLu) {
        return refuse(TakeRefusal::Uneven);
    }
    return t;
}

}  // namespace engine
