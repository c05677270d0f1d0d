/*
 * Measures level, loudness, clipping and opening silence on mono samples, where 1.0 is full scale.
 * The two active-speech measures share one pass that picks out the loud enough 20 ms frames, so
 * they agree on what counts. Integrated loudness runs the signal through two filters, cuts it into
 * overlapping blocks and averages the power of those that pass two gates. The last two functions
 * work relative to the signal's own peak, so overall gain does not change them. Functions that
 * return a level use -120 as the floor for silence.
 */
#include "audio_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace content {

namespace {

// Compared with a frame's mean square, -45 dB is about 0.0000316, an RMS near 0.0056.
constexpr double kActiveFloorDb = -45.0;

struct ActiveFrames {
    double energy = 0.0;    // sum of squares over active frames
    std::size_t count = 0;  // samples in active frames
};

ActiveFrames activeFrames(std::span<const float> samples, long rate) {
    ActiveFrames result;
    // 882 samples at 44100 Hz. A rate from 0 to 49 gives 0, and the loop below would then never
    // advance, hence the early return.
    const auto frame = static_cast<std::size_t>(rate / 50);
    if (frame == 0) {
        return result;
    }
    // Only whole frames are measured; a shorter remainder at the end is dropped.
    for (std::size_t start = 0; start + frame <= samples.size(); start += frame) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + frame; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        const double mean = sum / static_cast<double>(frame);
        // The first test keeps zero away from log10.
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
    if (active.count == 0) {
        return -120.0;
    }
    // Averages energy over all active samples and converts once; averaging the frames' dB values
    // would give a different result.
    return 10.0 * std::log10(active.energy / static_cast<double>(active.count));
}

double activeSeconds(std::span<const float> samples, long rate) {
    return rate > 0 ? static_cast<double>(activeFrames(samples, rate).count) / static_cast<double>(rate) : 0.0;
}

int longestFullScaleRun(std::span<const float> samples) {
    int longest = 0;
    int run = 0;
    for (const float s : samples) {
        // The absolute value lets both polarities extend one run: 0.5, 1.0, -1.0, 0.2 gives 2.
        run = std::fabs(s) >= 0.999F ? run + 1 : 0;
        if (run > longest) {
            longest = run;
        }
    }
    return longest;
}

}  // namespace content

namespace content {
namespace {

// One biquad section, direct form I.
struct Biquad {
    // Scaled so that a0 is 1, which is why it is not stored; `filter` subtracts the a terms.
    double b0, b1, b2, a1, a2;
};

// Starts from zero history, so each call is independent and the output is as long as the input.
std::vector<double> filter(const std::vector<double>& in, const Biquad& q) {
    std::vector<double> out(in.size());
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double y = q.b0 * in[i] + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
        out[i] = y;
        x2 = x1;
        x1 = in[i];
        y2 = y1;
        y1 = y;
    }
    return out;
}

// The K-weighting pair designed for `rate` from the analogue prototypes (a +4 dB shelf near 1.7 kHz,
// a high-pass near 38 Hz).
std::array<Biquad, 2> kWeighting(long rate) {
    const auto fs = static_cast<double>(rate);
    // The tangent is the bilinear transform's frequency warping, which puts the corner at the
    // right place for each sample rate.
    const double shelfK = std::tan(std::numbers::pi * 1681.974450955533 / fs);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double s0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    // Dividing by s0 makes a0 equal 1. The shelf leaves the lowest frequencies unchanged and
    // multiplies the highest by vh, about 1.585.
    const Biquad shelf{(vh + vb * shelfK / shelfQ + shelfK * shelfK) / s0, 2.0 * (shelfK * shelfK - vh) / s0,
                       (vh - vb * shelfK / shelfQ + shelfK * shelfK) / s0, 2.0 * (shelfK * shelfK - 1.0) / s0,
                       (1.0 - shelfK / shelfQ + shelfK * shelfK) / s0};
    const double passK = std::tan(std::numbers::pi * 38.13547087602444 / fs);
    const double passQ = 0.5003270373238773;
    const double p0 = 1.0 + passK / passQ + passK * passK;
    // The numerator 1, -2, 1 sums to zero, so a constant offset is removed.
    const Biquad pass{1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / p0, (1.0 - passK / passQ + passK * passK) / p0};
    return {shelf, pass};
}

double toLufs(double power) {
    // The -0.691 offset is part of BS.1770 and cancels the filters' gain near 1 kHz.
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -120.0;
}

}  // namespace

double integratedLufs(std::span<const float> samples, long rate) {
    std::vector<double> x(samples.begin(), samples.end());
    for (const Biquad& q : kWeighting(rate)) {
        x = filter(x, q);
    }
    // At 44100 Hz a block is 17640 samples and a step 4410.
    std::size_t block = static_cast<std::size_t>(rate) * 2 / 5;
    std::size_t step = block / 4;
    if (x.size() < block) {
        // At least 1, so that an empty signal neither divides by zero nor stalls the loop; it
        // yields no blocks and returns -120.
        block = std::max<std::size_t>(1, x.size());
        step = block;
    }
    // prefix[i] is the sum of the first i squares, so a block's energy is one subtraction however
    // much the blocks overlap.
    std::vector<double> prefix(x.size() + 1, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        prefix[i + 1] = prefix[i] + x[i] * x[i];
    }
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= x.size(); start += step) {
        const double p = (prefix[start + block] - prefix[start]) / static_cast<double>(block);
        if (toLufs(p) > -70.0) {
            powers.push_back(p);
        }
    }
    if (powers.empty()) {
        return -120.0;
    }
    double sum = 0.0;
    for (double p : powers) {
        sum += p;
    }
    // The relative gate comes from the mean power of blocks that passed the absolute gate. For
    // powers 0.1 and 0.001 the mean is 0.0505, or -13.7 LUFS, so the gate is -23.7; the second
    // block, at -30.7, drops out and the result is -10.7.
    const double relative = toLufs(sum / static_cast<double>(powers.size())) - 10.0;
    double gatedSum = 0.0;
    std::size_t gated = 0;
    for (double p : powers) {
        if (toLufs(p) > relative) {
            gatedSum += p;
            ++gated;
        }
    }
    // `gated` cannot be zero: the loudest block is at least the mean, so it lies above a gate 10
    // dB lower.
    return toLufs(gatedSum / static_cast<double>(gated));
}

double secondsToFirstSound(std::span<const float> samples, long rate, double belowPeakDb) {
    float peak = 0.0F;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak == 0.0F) {
        return -1.0;
    }
    // -40 dB gives 1% of the peak. The comparison below is strict, so 0 dB would match no sample
    // and return -1.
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
    // Capped at the signal's length; `seconds` must not be negative, as the conversion to an
    // unsigned count would be undefined.
    const auto count = std::min(samples.size(), static_cast<std::size_t>(seconds * static_cast<double>(rate)));
    float opening = 0.0F;
    for (std::size_t i = 0; i < count; ++i) {
        opening = std::max(opening, std::fabs(samples[i]));
    }
    if (peak == 0.0F || opening == 0.0F) {
        return -120.0;
    }
    // An opening maximum of 0.05 against a peak of 0.5 gives -20 dB; 0 means the peak itself lies
    // in the opening.
    return 20.0 * std::log10(static_cast<double>(opening) / static_cast<double>(peak));
}

}  // namespace content
