#pragma once
// What every scripted game player does with the board it reads from the scene graph: find the game's layer and
// its buttons, wait for the input gate, and move a finger over the board one frame at a time.

#include <string>

#include "engine/headless/headless_host.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/types.h"

namespace players {

/// The first direct child of the running scene when it is of class `className`, else null.
engine::Node* runningGame(const engine::HeadlessHost& host, const std::string& className);
/// The game layer's direct child sprite showing `file` (a frame button), or null.
engine::Sprite* childShowing(const engine::Node& game, const std::string& file);
/// The world position of the node's anchor.
engine::Vec2 worldPositionOf(const engine::Node& node);
/// Steps frames until the game's Home button is at 255 (input open), at most `limitSeconds`. False on timeout.
bool waitForInput(engine::HeadlessHost& host, const engine::Node& game, double limitSeconds);
/// Finger down on `from`, one frame, moved to `to`, one frame, lifted there, one frame (world points).
void dragFinger(engine::HeadlessHost& host, engine::Vec2 from, engine::Vec2 to);

}  // namespace players
