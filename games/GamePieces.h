#pragma once
// Pieces that several games build the same way: the colour backdrops, object pictures on cards, the spoken
// object names and the parking place.

#include <cstdint>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace games {

/// Where pieces that are used up or not yet in play wait, outside the screen.
inline constexpr engine::Vec2 kParkingPosition{100000.0F, 100000.0F};
/// Tag of the second colour layer of a two-colour backdrop.
inline constexpr int kBackdropPanelTag = 100100100;

/// A full-window layer of a random palette colour, scaled 2.0 (covers the phone bands too). Non-owning result.
engine::ColorLayer* addColourBackdrop(engine::Node& game);
/// The colour backdrop plus a second layer of another colour, tagged kBackdropPanelTag, scaled by `panelScale`
/// about the centre and moved to y = `panelY`: the panel behind a deck or tray. Returns the panel (non-owning).
engine::ColorLayer* addTwoColourBackdrop(engine::Node& game, float panelScale, float panelY);

/// In portrait, widens a deck or tray `panel` (centred across the window) so that it reaches from `minX` to
/// `maxX` with a small margin: the narrow window leaves the tray's outer cards beyond the panel's given width.
/// Landscape keeps the given width.
void widenPanelToHold(engine::ColorLayer& panel, float minX, float maxX);

/// Adds the picture of `object` of `level` to `card`, centred on it, at z-order 0 and `opacity`. Non-owning.
engine::Sprite* addObjectPicture(engine::Sprite& card, int level, int object, std::uint8_t opacity);
/// The card's object picture (its first child), or null if it has none.
engine::Node* objectPictureOf(const engine::Node& card);

/// Speaks the name of `object` of `level` in the current language.
void sayObjectName(int level, int object);

}  // namespace games
