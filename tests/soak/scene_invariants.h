#pragma once
// What must hold for the running scene after every frame of play, and what the input gates must show after the
// player has left the game alone for a while.

#include <cstddef>
#include <set>
#include <string>

#include "engine/layer.h"

namespace soak {

/// Checks the scene graph frame after frame and remembers which game classes it has met.
class SceneInvariants {
public:
    /// A scene is running and holds exactly one child, a layer of a game class; every node's transform is finite
    /// and its opacity a valid 8-bit value; the graph stays a sane size; on the map at most one popup takes
    /// input at a time. Returns the first fault found, or "".
    std::string check(engine::Scene* scene);

    /// The game classes met so far: the screens' layers and the popups and card reviews nested in them.
    [[nodiscard]] const std::set<std::string>& classesSeen() const { return classesSeen_; }

private:
    std::set<std::string> classesSeen_;
};

/// After the player has not touched the game for a while, the running screen must take input again: on the map
/// the open popup's close button, or with none open the background, is fully opaque; in a game the Home button
/// is. Returns the fault, or "".
[[nodiscard]] std::string checkGatesOpenAfterIdle(engine::Scene& scene);

}  // namespace soak
