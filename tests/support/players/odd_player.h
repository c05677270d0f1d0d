#pragma once
// A scripted player of the odd-one-out game: reads each deal from the scene graph, as a child sees it, and taps
// the card whose picture comes from another level.

#include <array>
#include <string>
#include <vector>

#include "engine/headless/headless_host.h"
#include "engine/sprite.h"

namespace players {

/// One card of a deal as the player saw it: the picture's level and object, and the card's tag.
struct SeenCard {
    int level = 0;
    int object = 0;
    int tag = 0;
};

/// One deal as the player saw and answered it.
struct OddDeal {
    /// The four cards in grid order (top left, top right, bottom left, bottom right).
    std::array<SeenCard, 4> cards{};
    /// The grid slot of the card from the other level.
    int oddSlot = -1;
    /// The effects played by the tap on the odd card, in order.
    std::vector<std::string> effectsOfTap;
};

/// What a whole game looked like to the player.
struct OddGame {
    std::vector<OddDeal> deals;
    /// Empty when the game was played to its card review; otherwise what went wrong.
    std::string failure;
};

/// The four face-up cards of the running odd-one-out game in grid order, or an empty list while a deal is not
/// fully shown (cards parked, turning or rising).
std::vector<engine::Sprite*> dealtCards(engine::Node& game);

/// Level and object of a picture named "Level_<level>_Obj_<object>.png" (zeros for any other name).
SeenCard pictureOnCard(const engine::Sprite& card);

/// Plays the odd-one-out game running in `host` on `level` from its start to the card review: for each deal
/// waits until input opens, reads the four cards, taps the one from another level. Stops once the review is
/// shown, before any button is pressed.
OddGame playOddItems(engine::HeadlessHost& host, int level);

}  // namespace players
