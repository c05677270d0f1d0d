#pragma once
// What every screen must show in any window shape, read from the scene graph: buttons wholly on screen, popup
// panels on screen and holding their contents, labels on screen, and cards in play (almost) wholly on screen.

#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"

namespace layoutcheck {

/// The window shapes every screen and game is checked in: tablets and phones, landscape, portrait and square.
struct WindowShape {
    const char* name = "";
    engine::Size pixels;
};
const std::vector<WindowShape>& windowShapes();
/// Names the shape in test output.
void PrintTo(const WindowShape& shape, std::ostream* os);

/// The node's content rectangle after every ancestor's transform, as an axis-aligned box in world (design)
/// coordinates.
[[nodiscard]] engine::Rect worldBox(const engine::Node& node);

/// The share (0 to 1) of `box` that lies inside `area`; 0 for an empty box.
[[nodiscard]] float shareInside(const engine::Rect& box, const engine::Rect& area);

/// Checks the running scene `root` against the design area `design` (origin 0, 0) and returns one line per
/// fault, naming the node by its picture, text or class and giving its box. A card at rest on a deck or tray
/// panel (the backdrop layer tagged 100100100) lies wholly on it. Nodes that cannot be seen (not
/// visible, opacity 0, or parked far outside the screen) are left out. The card review's cards rise from below
/// the screen by design: they must be on screen from side to side whenever their centre is within the screen's
/// height. Other cards still moving (an action running on them or on a node that carries them, as a card carries
/// its pictures) are left out too: they are checked once they come to rest.
[[nodiscard]] std::vector<std::string> checkLayout(const engine::Node& root, engine::Size design);

}  // namespace layoutcheck
