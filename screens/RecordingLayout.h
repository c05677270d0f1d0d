#pragma once
// Where the recording screen's parts go in each orientation, in design units: a header with the way back, the
// page arrows and the count; the page's title; a grid of word tiles; a line for sentences; and the buttons that
// act on the chosen word. Every button and tile is at least kMinTarget tall and wide.

#include <array>

#include "engine/types.h"

namespace recordinglayout {

/// Smallest side of anything a grown-up taps, in design units. A phone's short axis holds 768 units: about
/// 75 mm on a 6-inch 16:9 phone (9 mm is 93 units) and 64 mm on a 6-inch 19.5:9 one (9 mm is 108 units).
inline constexpr float kMinTarget = 110.0F;
/// Tiles on one page at most (a level's twelve objects and its name).
inline constexpr int kTilesPerPage = 13;

/// The buttons, in the order they are laid out.
enum Button { Back, Previous, Next, Record, Hear, Keep, Remove, Switch, RemoveAll, Export, Import, kButtonCount };

/// Every part's rectangle (bottom-left origin, in the screen layer's coordinates) for one orientation.
struct Layout {
    std::array<engine::Rect, kButtonCount> buttons;
    std::array<engine::Rect, kTilesPerPage> tiles;
    engine::Vec2 title;         // centre of the page's title line
    engine::Vec2 count;         // centre of the "N of 175" line
    engine::Vec2 message;       // centre of the sentence line
    float messageWidth = 0.0F;  // widest and tallest the sentence may be
    float messageHeight = 0.0F;
};

/// The layout for a landscape (1024 x 768) or portrait (768 x 1024) design area.
Layout layoutFor(bool landscape);

}  // namespace recordinglayout
