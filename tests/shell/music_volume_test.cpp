// The music setting's volume: full when on, the smallest normal float (still playing) when off.
#include "shell/music_volume.h"

#include <gtest/gtest.h>

namespace {

struct VolumeCase {
    int music;
    float volume;
};

TEST(MusicVolumeTest, EachSettingHasItsVolume) {
    const VolumeCase cases[] = {
        {1, 1.0F},
        {0, 1.17549435e-38F},
    };
    for (const VolumeCase& c : cases) {
        EXPECT_EQ(musicvolume::forSetting(c.music), c.volume) << "Music = " << c.music;
    }
}

TEST(MusicVolumeTest, OffIsNotZeroSoTheTrackKeepsPlaying) {
    EXPECT_GT(musicvolume::forSetting(0), 0.0F);
    EXPECT_EQ(musicvolume::forSetting(0), musicvolume::kUnheard);
}

}  // namespace
