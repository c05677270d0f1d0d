#pragma once
// Synthetic recordings for the take tests: room hush, a voiced word made of a tone with a slow swell, and
// their mix at a chosen level.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "engine/mono_sound.h"

namespace taketest {

/// `seconds` of silence, then a `wordSeconds` long vowel-like tone at peak `amplitude`, then `after` seconds of
/// silence, with low noise at `noise` amplitude throughout.
inline engine::MonoSound word(long rate, double before, double wordSeconds, double after, double amplitude,
                              double noise = 0.0005) {
    engine::MonoSound s;
    s.rate = rate;
    const auto total = static_cast<std::size_t>((before + wordSeconds + after) * static_cast<double>(rate));
    unsigned seed = 12345U;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(rate);
        double v = 0.0;
        if (t >= before && t < before + wordSeconds) {
            const double u = (t - before) / wordSeconds;
            const double envelope = std::sin(std::numbers::pi * u);
            v = amplitude * envelope *
                (0.7 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                 0.3 * std::sin(2.0 * std::numbers::pi * 660.0 * t));
        }
        seed = seed * 1664525U + 1013904223U;
        v += noise * (static_cast<double>(seed >> 8U) / 8388608.0 - 1.0);
        s.samples.push_back(static_cast<float>(v));
    }
    return s;
}

}  // namespace taketest
