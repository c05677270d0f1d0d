// Recorded takes in the mix format.

#include "engine/sound/take_pcm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

// Steps through the output one mix frame at a time, blending the two take samples around each
// frame's fractional position.
PcmSound pcmFromTake(const MonoSound& take) {
    PcmSound pcm;
    // Past this check the step is above zero and size() - 1 cannot wrap.
    if (take.rate <= 0 || take.samples.empty()) {
        return pcm;
    }
    const double step = static_cast<double>(take.rate) / PcmFormat::kRate;  // take samples per mix frame
    // The last frame never reads past the last sample: 4 samples at step 0.5 give floor(3 / 0.5) +
    // 1 = 7 frames, the last at 3.0.
    const auto frames = static_cast<std::size_t>(std::floor(static_cast<double>(take.samples.size() - 1) / step)) + 1;
    pcm.samples.resize(frames * PcmFormat::kChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        // Multiplied afresh each frame, so rounding errors do not add up over a long take.
        const double at = static_cast<double>(f) * step;
        const auto i = static_cast<std::size_t>(at);
        // On the last sample there is no neighbour, so it blends with itself.
        const std::size_t next = std::min(i + 1, take.samples.size() - 1);
        const auto frac = static_cast<float>(at - static_cast<double>(i));
        const float value = std::clamp(take.samples[i] + (take.samples[next] - take.samples[i]) * frac, -1.0F, 1.0F);
        // The clamp above keeps this within -32767..32767, which fits 16 bits.
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0F));
        pcm.samples[f * 2] = sample;
        pcm.samples[(f * 2) + 1] = sample;
    }
    return pcm;
}

}  // namespace engine
