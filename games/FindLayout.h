#pragma once
// Where the find game hides each level's twelve objects in the level picture.

#include <vector>

#include "shell/levels.h"

namespace findlayout {

/// One hidden object: its centre (or, for an object that sticks in from the left edge, the middle of its left
/// side) in landscape design units, and its scale on both axes.
struct ObjectPose {
    float x = 0.0F;
    float y = 0.0F;
    float scale = 1.0F;
};

inline constexpr int kLevelCount = levels::kLevelCount;
inline constexpr int kObjectsPerLevel = levels::kObjectsPerLevel;

/// The twelve poses of `level` (1 to 13) in the landscape design area; object j + 1 takes entry j. On the
/// clothes level the edge objects move out by multiples of `edgeShift` (the phones' extra width). Any other
/// level has no objects.
std::vector<ObjectPose> landscapePoses(int level, float edgeShift);

}  // namespace findlayout
