#pragma once
// A scripted player of the grouping game: it reads the heads, the places and the tray from the scene graph and
// drags every risen tray card onto an empty place of its object until the card review starts.

#include <string>
#include <vector>

#include "engine/headless/headless_host.h"

namespace players {

/// What the player saw while it played one grouping game.
struct GroupGameLog {
    /// The object of every placement, in order.
    std::vector<int> placedObjects;
    /// The pairs of objects shown on the heads, one per turn.
    std::vector<std::pair<int, int>> turnObjects;
    /// Anything that went against the rules of the game (a missing voice, a place left empty, a time-out).
    std::vector<std::string> problems;
};

/// Plays the running grouping game from wherever it stands (waiting for input to open) to its card review.
/// Each placement is one drag from the tray card's centre straight to its place; every placement must speak
/// its object's name once. True when the review started with no problem seen. `level` names the voices.
bool playGroupGame(engine::HeadlessHost& host, int level, GroupGameLog& log);

}  // namespace players
