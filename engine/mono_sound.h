#pragma once
// A short mono sound held in memory: a recorded take on its way from the microphone to storage and back.

#include <cstddef>
#include <vector>

namespace engine {

/// Mono samples in [-1, 1] at `rate` samples a second.
struct MonoSound {
    long rate = 0;
    std::vector<float> samples;

    [[nodiscard]] double seconds() const {
        return rate > 0 ? static_cast<double>(samples.size()) / static_cast<double>(rate) : 0.0;
    }
};

}  // namespace engine
