#pragma once
// Reading the running scene graph the way a player sees it: nodes in drawing order with their world boxes, the
// game classes among them, and the sprites a finger could land on.

#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/types.h"

namespace soak {

/// A node met on a walk, with its node-to-world transform.
struct Visit {
    engine::Node* node = nullptr;
    engine::Transform toWorld;
    /// False when the node or one of its ancestors is hidden.
    bool shown = true;
};

/// Calls `fn` for `root` and every node below it in drawing order (children of negative z-order before their
/// parent, ties in order of addition), the way the renderer meets them.
void walkInDrawingOrder(engine::Node& root, const std::function<void(const Visit&)>& fn);

/// The class name of a game class (cached per type: the engine demangles on every call), or "".
[[nodiscard]] const std::string& gameClassOf(const engine::Node& node);

/// The box of the node's content rectangle in world (design) coordinates.
[[nodiscard]] engine::Rect worldBox(const Visit& visit);

/// A sprite a finger could aim at: shown, not fully transparent, with part of its box inside the design area.
struct Target {
    engine::Sprite* sprite = nullptr;
    /// The middle of the part of its box that is on screen, in world (design) coordinates.
    engine::Vec2 centre;
};

/// Every sprite under `root` that is on screen, in drawing order (the last one is drawn on top).
[[nodiscard]] std::vector<Target> targetsUnder(engine::Node& root, engine::Size design);

/// The game-class layer drawn last under the scene: an open popup or the card review, else the screen's layer.
/// Null when the scene holds none.
[[nodiscard]] engine::Node* topGameLayer(engine::Scene& scene);

/// The first node under `root` (drawing order) with the given picture or font file, or null.
[[nodiscard]] engine::Node* findByFile(engine::Node& root, const std::string& file);

}  // namespace soak
