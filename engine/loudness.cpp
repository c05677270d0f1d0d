// The loudness meter: two filter stages that weight frequencies as the ear does, then gated block powers.

#include "engine/loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace engine {

namespace {

/// One second-order filter section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// History starts at zero, as if silence came before the signal. Each output overwrites its input,
// so the input is saved first for the next two steps.
void filterInPlace(std::vector<double>& x, const Biquad& q) {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    for (double& v : x) {
        const double in = v;
        const double y = q.b0 * in + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

/// The ear's weighting designed for `rate`: a high shelf of about +4 dB above 1.7 kHz, then a high-pass near
/// 38 Hz.
std::array<Biquad, 2> earWeighting(long rate) {
    const auto fs = static_cast<double>(rate);
    const double shelfK = std::tan(std::numbers::pi * 1681.974450955533 / fs);
    const double shelfQ = 0.7071752369554196;
    // The shelf's gain as a linear factor, about 1.585: the filter passes the lowest frequencies
    // at gain 1 and reaches this factor at the top of the band.
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double s0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    // Order is b0, b1, b2, a1, a2. Dividing by s0 makes the coefficient of the current output 1,
    // which is why filterInPlace has no term for it.
    const Biquad shelf{(vh + vb * shelfK / shelfQ + shelfK * shelfK) / s0, 2.0 * (shelfK * shelfK - vh) / s0,
                       (vh - vb * shelfK / shelfQ + shelfK * shelfK) / s0, 2.0 * (shelfK * shelfK - 1.0) / s0,
                       (1.0 - shelfK / shelfQ + shelfK * shelfK) / s0};
    const double passK = std::tan(std::numbers::pi * 38.13547087602444 / fs);
    const double passQ = 0.5003270373238773;
    const double p0 = 1.0 + passK / passQ + passK * passK;
    const Biquad pass{1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / p0, (1.0 - passK / passQ + passK * passK) / p0};
    return {shelf, pass};
}

double toLufs(double power) {
    // Zero power has no logarithm, so it maps to the silence value. A power of 0.01 gives -20.691.
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : kSilenceLufs;
}

}  // namespace

double integratedLufs(std::span<const float> samples, long rate) {
    if (samples.empty() || rate <= 0) {
        return kSilenceLufs;
    }
    std::vector<double> x(samples.begin(), samples.end());
    for (const Biquad& q : earWeighting(rate)) {
        filterInPlace(x, q);
    }
    // At 48000 samples a second a block is 19200 samples and the step 4800.
    std::size_t block = static_cast<std::size_t>(rate) * 2 / 5;
    std::size_t step = block / 4;
    if (x.size() < block || step == 0) {
        // One block spans the whole signal; the step becomes non-zero, without which the loop
        // below would never advance.
        block = x.size();
        step = block;
    }
    // Running sums of squares make each block's energy one subtraction, however much blocks
    // overlap.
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
        return kSilenceLufs;
    }
    double sum = 0.0;
    for (const double p : powers) {
        sum += p;
    }
    // The mean is taken over powers, not LUFS values. Blocks of 0.01 and 0.0001 average 0.00505,
    // about -23.66, so the gate is -33.66; the second block, at -40.69, drops out and the result
    // is -20.69.
    const double relative = toLufs(sum / static_cast<double>(powers.size())) - 10.0;
    double gatedSum = 0.0;
    std::size_t gated = 0;
    for (const double p : powers) {
        if (toLufs(p) > relative) {
            gatedSum += p;
            ++gated;
        }
    }
    return gated == 0 ? kSilenceLufs : toLufs(gatedSum / static_cast<double>(gated));
}

}  // namespace engine
