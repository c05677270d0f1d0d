#pragma once
// The pairing game's scripted player: reads the cards and the tray from the scene graph and drags each piece
// onto the left half of the card with the same object.

#include <vector>

#include "engine/headless/headless_host.h"
#include "engine/sprite.h"

namespace players {

/// The pairing game's cards in slot order (the layer's direct "FlashCard_1.png" / "FlashCard_2.png" sprites).
std::vector<engine::Sprite*> pairCards(const engine::HeadlessHost& host);
/// The pairing game's pieces in tray order (the layer's direct "FlashCardCut_1.png" sprites).
std::vector<engine::Sprite*> pairPieces(const engine::HeadlessHost& host);
/// The piece still in the tray whose object an unfinished card shows, first in tray order; null when none.
engine::Sprite* pairPieceToPlay(const engine::HeadlessHost& host);
/// The unfinished card showing `object`, or null.
engine::Sprite* pairCardFor(const engine::HeadlessHost& host, int object);

/// Plays one deal of the running pairing game: waits for input (at most 4 s), then drags each tray piece onto
/// its card. Returns the objects completed, in the order played (empty when there was no deal to play).
std::vector<int> playPairDeal(engine::HeadlessHost& host);
/// Plays the running pairing game's three deals and waits for the end of the game (the card review up, RePlay
/// and Next answering). Returns the objects completed; fewer than twelve when a deal could not be played.
std::vector<int> playPair(engine::HeadlessHost& host);

}  // namespace players
