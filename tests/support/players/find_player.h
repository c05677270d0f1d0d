#pragma once
// The find game's scripted player: reads the card and the hidden objects from the scene graph and taps, for each
// card, a point that the game's tap rules give to the object on it.

#include <optional>
#include <vector>

#include "engine/headless/headless_host.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/types.h"

namespace players {

/// The running find game's layer, or null when another scene runs.
engine::Node* runningFindGame(const engine::HeadlessHost& host);
/// The game's hidden object with number `object` (a direct child showing "Level_<level>_Obj_<object>.png").
engine::Sprite* findObject(const engine::Node& game, int object);
/// The game's card (the sprite over "FlashCardPlace.png"); its tag is the object asked for.
engine::Sprite* findCard(const engine::Node& game);

/// Whether the tap rules count a touch at `point` (layer coordinates) as being on `object`: inside its bounding
/// box, or less than 20 from its position.
bool findTapReaches(const engine::Sprite& object, engine::Vec2 point);
/// A point in the game layer's coordinates that taps object `object` and nothing before it: on screen (world
/// point inside the design area), clear of the card and the Home and Hint buttons, reached by the object and by
/// no lower-numbered object still shown. Nullopt when there is none.
std::optional<engine::Vec2> findTapPointFor(const engine::Node& game, int object);

/// Plays one turn: waits for input (at most 3 s) and taps the object on the card. Returns its number, 0 when
/// no turn could be played.
int playFindTurn(engine::HeadlessHost& host);
/// Plays the running find game to its end: the objects in the order the card asked for them (twelve when the
/// whole game was played).
std::vector<int> playFind(engine::HeadlessHost& host);

}  // namespace players
