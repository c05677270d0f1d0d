// The match game's scripted player.
#include "tests/support/players/match_player.h"

#include "engine/ref.h"
#include "tests/support/players/player_moves.h"

namespace players {

namespace {

// Plays the match game by finding the dealt card and the board card with the same tag, then
// dragging one to the other. The lookups go through firstSprite, which starts from the running
// scene on each call, so no card pointer is carried from one turn to the next. A turn waits for
// the input gate before it reads the cards. An object number of 0 means that the turn could not be
// played and ends the game loop.
constexpr int kTurns = 12;
constexpr int kBoardZOrder = 1;
constexpr int kDeckZOrder = 5;
constexpr float kParked = 100000.0F;
constexpr double kTurnLimitSeconds = 2.0;

// The predicate is a plain function pointer, so the lambdas passed in cannot capture; value
// carries the object number to them instead. The first match in child order wins.
engine::Sprite* firstSprite(const engine::HeadlessHost& host, bool (*match)(const engine::Sprite&, int), int value) {
    const engine::Node* game = runningGame(host, "MatchCard");
    if (game == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<engine::Node>& child : game->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite != nullptr && match(*sprite, value)) {
            return sprite;
        }
    }
    return nullptr;
}

}  // namespace

engine::Sprite* matchCardInPlay(const engine::HeadlessHost& host) {
    return firstSprite(
        host,
        [](const engine::Sprite& s, int /*unused*/) {
            // The x test leaves out deck cards parked at 100000 or beyond.
            return s.localZOrder() == kDeckZOrder && s.fileName() == "FlashCard_1.png" && s.position().x < kParked;
        },
        0);
}

engine::Sprite* matchBoardCardFor(const engine::HeadlessHost& host, int object) {
    return firstSprite(
        host, [](const engine::Sprite& s, int tag) { return s.localZOrder() == kBoardZOrder && s.tag() == tag; },
        object);
}

int playMatchTurn(engine::HeadlessHost& host) {
    const engine::Node* game = runningGame(host, "MatchCard");
    if (game == nullptr || !waitForInput(host, *game, kTurnLimitSeconds)) {
        return 0;
    }
    const engine::Sprite* card = matchCardInPlay(host);
    if (card == nullptr) {
        return 0;
    }
    const engine::Sprite* target = matchBoardCardFor(host, card->tag());
    if (target == nullptr) {
        return 0;
    }
    // Read before the drag, which steps three frames in which the game may change the card.
    const int object = card->tag();
    dragFinger(host, worldPositionOf(*card), worldPositionOf(*target));
    return object;
}

std::vector<int> playMatch(engine::HeadlessHost& host) {
    std::vector<int> objects;
    for (int turn = 0; turn < kTurns; ++turn) {
        const int object = playMatchTurn(host);
        if (object == 0) {
            break;
        }
        objects.push_back(object);
    }
    return objects;
}

}  // namespace players
