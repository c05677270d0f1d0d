#pragma once

#include <span>

namespace content {

// Loudness of speech or music: the RMS, in dB relative to full scale, over the 20 ms frames whose own
// RMS is above -45 dBFS, so pauses between words do not count. Returns -120 for a silent signal.
double activeRmsDb(std::span<const float> samples, long rate);

// Seconds of the signal that lie in frames counted by activeRmsDb.
double activeSeconds(std::span<const float> samples, long rate);

// The longest run of consecutive samples at or beyond 0.999 of full scale (clipping shows as runs).
int longestFullScaleRun(std::span<const float> samples);

}  // namespace content
