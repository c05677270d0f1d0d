#pragma once
// The moves that the games' cards and pieces share: the flip, the pulse and the twitch, the drop-in, the shake
// back to a slot, fades and tints that reach a node's children, the name voice that a timer node limits to
// once a second, and a delayed callback.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace games {

/// The steps of an action sequence, to be joined with a game's own steps before and after.
using Steps = std::vector<engine::Ref<engine::FiniteTimeAction>>;

/// Seconds of each half of a flip.
inline constexpr float kFlipHalfSeconds = 0.25F;
/// Card textures: the face that shows a picture, and the back.
inline constexpr const char* kCardFace = "FlashCard_1.png";
inline constexpr const char* kCardBack = "FlashCard_2.png";

// --- The flip -----------------------------------------------------------------------------------------------
/// A flip of a card at `scale`: a scale to edge-on (0, scale) over 0.25 s, `atEdge` (it swaps the sides), a
/// scale back to `scale` over 0.25 s.
Steps flipSteps(float scale, std::function<void()> atEdge);
/// The three flip steps as one sequence.
engine::Ref<engine::Sequence> flip(float scale, std::function<void()> atEdge);
/// The face side: the picture (the card's first child) at full opacity, then the face texture.
void showFace(engine::Sprite& card);
/// The back side keeping the picture for later: the picture at opacity 0, then the back texture.
void showBackHidingPicture(engine::Sprite& card);
/// The back side for good: every child removed, then the back texture.
void showBackClearing(engine::Sprite& card);

// --- Pulses -----------------------------------------------------------------------------------------------
/// A scale to `peak` over `halfSeconds`, then back to `rest` over `halfSeconds` (a pick-up, a press).
Steps pulseSteps(float halfSeconds, float peak, float rest);
/// The two pulse steps as one sequence.
engine::Ref<engine::Sequence> pulse(float halfSeconds, float peak, float rest);
/// A wrong tap's twitch of a card at `scale`: down to scale - 0.05 over 0.125 s and back over 0.125 s.
engine::Ref<engine::Sequence> twitch(float scale);

// --- Arrivals and returns ---------------------------------------------------------------------------------
/// A drop-in or rise-in: a delay of `delay` s, "EntryExit.mp3" (when `withSound`), then a move to `target`
/// over 0.5 s wrapped in an elastic ease-out of period 0.5.
engine::Ref<engine::Sequence> dropIn(float delay, engine::Vec2 target, bool withSound = true);
/// The release of a wrongly placed piece: rotations to -3, +3 and 0 degrees over 0.025, 0.05 and 0.025 s, then
/// a move to `home` over 0.2 s.
engine::Ref<engine::Sequence> shakeAndReturnTo(engine::Vec2 home);

// --- Whole pieces: a node with its children (opacity and colour are not inherited) ------------------------
/// Runs a new action from `make` on `node` and on its descendants down to `depth` levels (0: the node alone,
/// 1: with its children, 2: with their children too).
void runWithChildren(engine::Node& node, int depth, const std::function<engine::Ref<engine::Action>()>& make);
/// Sets the opacity of `node` and of its descendants down to `depth` levels.
void setOpacityWithChildren(engine::Node& node, std::uint8_t opacity, int depth);
/// A fade-out over `outSeconds`, a pause of `holdSeconds`, a fade-in over `inSeconds`, on the node and its
/// descendants down to `depth` (a hint that blinks the other pieces out).
void blinkOutWithChildren(engine::Node& node, int depth, float outSeconds, float holdSeconds, float inSeconds);
/// A tint to `to` over `seconds`, a pause of `holdSeconds`, a tint back to white over `seconds`, on the node and
/// its descendants down to `depth`.
void tintAndBackWithChildren(engine::Node& node, int depth, engine::Rgb to, float seconds, float holdSeconds);

// --- Timers -----------------------------------------------------------------------------------------------
/// Speaks the name of `object` of `level` unless `timer` is still running an action; then keeps `timer` busy
/// for 1.0 s. True when the name was spoken. The timer node must run nothing else.
bool sayNameAtMostOncePerSecond(engine::Node& timer, int level, int object);

}  // namespace games
