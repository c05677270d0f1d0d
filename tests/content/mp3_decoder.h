#pragma once

#include <string>
#include <vector>

namespace content {

// A whole MP3 file decoded to mono samples in [-1, 1] (channels averaged).
struct DecodedAudio {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::string error;  // empty when decoding succeeded

    bool ok() const { return error.empty(); }
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / static_cast<double>(rate) : 0.0; }
};

// Decodes with libmpg123 (gapless, so encoder delay and padding are removed).
DecodedAudio decodeMp3(const std::string& path);

}  // namespace content
