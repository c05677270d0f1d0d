#pragma once
// What a right move and a hint show on a target card, the same in the drag games: the spoken name, the
// sparkle, the target lit with its pictures, and the hint's pulse.

#include <cstdint>
#include <optional>

#include "engine/node.h"
#include "engine/sprite.h"

namespace games {

/// How a game lights the target of a right move.
struct RightMoveLight {
    /// The target's scale once a running hint pulse is stopped.
    float restScale = 1.0F;
    /// Seconds until the target and its children light up (0: at once, in this frame).
    float delay = 0.0F;
    /// The target's new tag (a finished card), or none to keep it.
    std::optional<int> finishedTag;
};

/// The reward of a right move of object `object` onto `target`, a child of `layer`: the name is spoken, the
/// target's hint stops, it lights with its children as `light` says, a sparkle plays at it, and it is re-tagged.
void rewardRightMove(engine::Node& layer, engine::Sprite& target, int object, const RightMoveLight& light);

/// The hint pulse, run twice: a fade-in with a scale to `peakScale`, then a fade to `restOpacity` with a scale
/// back to `restScale`, each over 0.25 s. It changes the target sprite alone; its pictures keep their opacity.
void runHintPulse(engine::Sprite& target, float peakScale, float restScale, std::uint8_t restOpacity);

/// The hint on a target: its object's name, then the hint pulse.
void hintAt(engine::Sprite& target, int object, float peakScale, float restScale, std::uint8_t restOpacity);

}  // namespace games
