#pragma once
// The match game's scripted player: reads the card in play and its board card from the scene graph and drags one
// onto the other, turn after turn.

#include <vector>

#include "engine/headless/headless_host.h"
#include "engine/sprite.h"

namespace players {

/// The match game's card in play: the deck card (z-order 5) that shows its face and is not parked. Null when
/// the running scene is not a match game or no card is up.
engine::Sprite* matchCardInPlay(const engine::HeadlessHost& host);
/// The board card (z-order 1) showing `object`, or null.
engine::Sprite* matchBoardCardFor(const engine::HeadlessHost& host, int object);

/// Plays one turn of the running match game: waits for input (at most 2 s), drags the card in play from its
/// anchor onto its board card. Returns the object matched, or 0 when there was no turn to play.
int playMatchTurn(engine::HeadlessHost& host);
/// Plays the running match game's twelve turns. Returns the objects in the order they were dealt; fewer than
/// twelve when a turn could not be played.
std::vector<int> playMatch(engine::HeadlessHost& host);

}  // namespace players
