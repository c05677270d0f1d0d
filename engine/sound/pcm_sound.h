#pragma once
// Decoded sound in the one format the engine mixes: 16-bit signed samples, two channels interleaved, 44.1 kHz.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The mix format every decoded sound is in.
struct PcmFormat {
    static constexpr int kRate = 44100;  // frames a second
    static constexpr int kChannels = 2;  // left, right
    static constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * kChannels;
};

/// A whole decoded effect or voice.
struct PcmSound {
    std::vector<std::int16_t> samples;  // left, right, left, right, ...

    [[nodiscard]] std::size_t frames() const { return samples.size() / PcmFormat::kChannels; }
    [[nodiscard]] std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

}  // namespace engine
