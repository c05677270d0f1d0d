#pragma once
// Where a point lies on a card: the tests the games use to find what a touch or a dragged piece is over.

#include "engine/sprite.h"
#include "engine/types.h"

namespace games {

/// Whether `point` (in the layer's coordinates) lies on `target`.
using HitTest = bool (*)(const engine::Sprite& target, engine::Vec2 point);

/// The target's bounding box (scale and rotation included).
inline bool insideBoundingBox(const engine::Sprite& target, engine::Vec2 point) {
    return target.boundingBox().containsPoint(point);
}

/// The left half of a card: from its position and content size, scale not applied.
inline bool insideLeftHalf(const engine::Sprite& target, engine::Vec2 point) {
    const engine::Size size = target.contentSize();
    const engine::Vec2 at = target.position();
    const engine::Rect leftHalf{{at.x - size.width * 0.5F, at.y - size.height * 0.5F},
                                {size.width * 0.5F, size.height}};
    return leftHalf.containsPoint(point);
}

}  // namespace games
