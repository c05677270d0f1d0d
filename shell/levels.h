#pragma once
// The game's counts, and the level's objects in a shuffled order.

#include <numeric>
#include <vector>

#include "shell/shuffle.h"

namespace levels {

/// Topic levels on the map.
inline constexpr int kLevelCount = 13;
/// Objects on every level, numbered 1 to kObjectsPerLevel.
inline constexpr int kObjectsPerLevel = 12;
/// Learning games a level offers.
inline constexpr int kGameCount = 5;

/// The level's object numbers 1 to 12, repeatedly shuffled (`draw` as repeatedShuffle takes it).
inline std::vector<int> shuffledLevelObjects(ShuffleDraw draw = ShuffleDraw::BeforeEachPass) {
    std::vector<int> objects(kObjectsPerLevel);
    std::iota(objects.begin(), objects.end(), 1);
    repeatedShuffle(objects, draw);
    return objects;
}

}  // namespace levels
