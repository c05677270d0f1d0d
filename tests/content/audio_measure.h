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

namespace content {

// Integrated loudness in LUFS (ITU-R BS.1770: K-weighting, 400 ms blocks with 75 % overlap, absolute
// gate -70 LUFS, relative gate -10 LU) of a mono signal; a signal shorter than a block is one block.
double integratedLufs(std::span<const float> samples, long rate);

// Seconds from the start to the first sample within `belowPeakDb` of the signal's peak (negative dB);
// -1 for silence.
double secondsToFirstSound(std::span<const float> samples, long rate, double belowPeakDb);

// Largest absolute sample in the first `seconds` of the signal, relative to its peak, in dB.
double openingLevelDb(std::span<const float> samples, long rate, double seconds);

}  // namespace content
