#pragma once
// Loudness of a mono signal as a listener hears it, in LUFS: the game levels a grown-up's recorded take to the
// shipped voices with it, and the content tests measure the shipped voices with the same meter.

#include <span>

namespace engine {

/// Integrated loudness in LUFS of mono samples in [-1, 1] at `rate` samples a second: K-weighted, in 400 ms
/// blocks overlapping by 75 %, blocks under -70 LUFS left out, then blocks more than 10 LU under the rest left
/// out. A signal shorter than one block is measured as one block. Silence (or no samples) gives -120.
double integratedLufs(std::span<const float> samples, long rate);

/// The value integratedLufs returns for silence.
inline constexpr double kSilenceLufs = -120.0;

}  // namespace engine
