// The one place that turns the music setting into a volume.
#include "shell/music_volume.h"

namespace musicvolume {

float forSetting(std::int32_t music) {
    return music == 1 ? kFull : kUnheard;
}

}  // namespace musicvolume
