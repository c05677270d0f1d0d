/*
 * Measures mono samples, where 1.0 is full scale, for level, clipping and timing. activeRmsDb and
 * activeSeconds share one pass, activeFrames, which cuts the signal into 20 ms frames and keeps
 * the loud enough ones. The other measures read the samples directly, and integratedLufs hands
 * over to the engine's meter. Silence gives a fixed value, -120 dB or -1 second, in place of the
 * logarithm of zero.
 */
#include "audio_measure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/loudness.h"

namespace content {

namespace {

constexpr double kActiveFloorDb = -45.0;

struct ActiveFrames {
    double energy = 0.0;    // sum of squares over active frames
    std::size_t count = 0;  // samples in active frames
};

// At 44100 Hz a frame is 882 samples. A rate below 50 gives an empty frame, which would keep the
// loop from advancing, so it returns no active frames.
ActiveFrames activeFrames(std::span<const float> samples, long rate) {
    ActiveFrames result;
    const auto frame = static_cast<std::size_t>(rate / 50);
    if (frame == 0) {
        return result;
    }
    // Only whole frames count; a shorter tail is dropped.
    for (std::size_t start = 0; start + frame <= samples.size(); start += frame) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + frame; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        const double mean = sum / static_cast<double>(frame);
        // `mean` is a squared level, so 10 * log10 gives the same dB as 20 * log10 of the RMS.
        if (mean > 0.0 && 10.0 * std::log10(mean) > kActiveFloorDb) {
            result.energy += sum;
            result.count += frame;
        }
    }
    return result;
}

}  // namespace

double activeRmsDb(std::span<const float> samples, long rate) {
    const ActiveFrames active = activeFrames(samples, rate);
    // Also reached by a signal that has sound but no frame above the floor.
    if (active.count == 0) {
        return -120.0;
    }
    return 10.0 * std::log10(active.energy / static_cast<double>(active.count));
}

double activeSeconds(std::span<const float> samples, long rate) {
    return rate > 0 ? static_cast<double>(activeFrames(samples, rate).count) / static_cast<double>(rate) : 0.0;
}

int longestFullScaleRun(std::span<const float> samples) {
    int longest = 0;
    int run = 0;
    for (const float s : samples) {
        // Sign is ignored, so a jump from +1 to -1 continues the run.
        run = std::fabs(s) >= 0.999F ? run + 1 : 0;
        if (run > longest) {
            longest = run;
        }
    }
    return longest;
}

}  // namespace content

namespace content {

// The game levels recorded takes with the engine's meter; the pack is measured with the same one.
double integratedLufs(std::span<const float> samples, long rate) {
    // The engine:: prefix matters: without it this function would call itself.
    return engine::integratedLufs(samples, rate);
}

double secondsToFirstSound(std::span<const float> samples, long rate, double belowPeakDb) {
    float peak = 0.0F;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak == 0.0F) {
        return -1.0;
    }
    // With a peak of 0.5 and -20 dB the threshold is 0.05. The comparison below is strict, so 0 dB
    // would find no sample and return -1.
    const double threshold = peak * std::pow(10.0, belowPeakDb / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            return static_cast<double>(i) / static_cast<double>(rate);
        }
    }
    return -1.0;
}

double openingLevelDb(std::span<const float> samples, long rate, double seconds) {
    float peak = 0.0F;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // `seconds` must not be negative; a span longer than the signal is cut to its length.
    const auto count = std::min(samples.size(), static_cast<std::size_t>(seconds * static_cast<double>(rate)));
    float opening = 0.0F;
    for (std::size_t i = 0; i < count; ++i) {
        opening = std::max(opening, std::fabs(samples[i]));
    }
    if (peak == 0.0F || opening == 0.0F) {
        return -120.0;
    }
    // 0 when the peak itself lies in the opening, otherwise negative: 0.05 against a peak of 0.5
    // gives -20.
    return 20.0 * std::log10(static_cast<double>(opening) / static_cast<double>(peak));
}

}  // namespace content
