#pragma once
// The music setting's volume: on plays the music at full volume, off keeps the track playing unheard, so that
// switching it on again continues where the music has got to.

#include <cstdint>
#include <limits>

namespace musicvolume {

/// The smallest normal float (1.17549435e-38): silent in practice, but not 0, so the track keeps playing. Also
/// the volume of music and effects while the game is in the background.
inline constexpr float kUnheard = std::numeric_limits<float>::min();
/// Full volume.
inline constexpr float kFull = 1.0F;

/// The music volume for the value of the setting Music: kFull for 1 (on), kUnheard otherwise (off).
[[nodiscard]] float forSetting(std::int32_t music);

}  // namespace musicvolume
