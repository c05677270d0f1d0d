#pragma once
// A recorded take (mono, at the microphone's rate, samples in [-1, 1]) turned into the mix format.

#include "engine/mono_sound.h"
#include "engine/sound/pcm_sound.h"

namespace engine {

/// `take` resampled to the mix rate by linear interpolation, clamped to [-1, 1] and copied to both channels.
/// Empty when the take has no samples or no rate.
[[nodiscard]] PcmSound pcmFromTake(const MonoSound& take);

}  // namespace engine
