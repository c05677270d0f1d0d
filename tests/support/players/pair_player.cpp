// The pairing game's scripted player.
#include "tests/support/players/pair_player.h"

#include "engine/ref.h"
#include "tests/support/players/player_moves.h"

namespace players {

namespace {

constexpr int kDeals = 3;
constexpr int kObjects = 12;
constexpr float kParked = 100000.0F;
/// From the fourth completion of a deal to the next deal's open gate: 1.0 + 1.0 + 1.5 s, with room to spare.
constexpr double kDealLimitSeconds = 4.0;

std::vector<engine::Sprite*> directSprites(const engine::HeadlessHost& host, bool (*match)(const engine::Sprite&)) {
    std::vector<engine::Sprite*> found;
    const engine::Node* game = runningGame(host, "PairCard");
    if (game == nullptr) {
        return found;
    }
    for (const engine::Ref<engine::Node>& child : game->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite != nullptr && match(*sprite)) {
            found.push_back(sprite);
        }
    }
    return found;
}

bool isObject(int tag) {
    return tag >= 1 && tag <= kObjects;
}

}  // namespace

std::vector<engine::Sprite*> pairCards(const engine::HeadlessHost& host) {
    return directSprites(host, [](const engine::Sprite& s) {
        return s.fileName() == "FlashCard_1.png" || s.fileName() == "FlashCard_2.png";
    });
}

std::vector<engine::Sprite*> pairPieces(const engine::HeadlessHost& host) {
    return directSprites(host, [](const engine::Sprite& s) { return s.fileName() == "FlashCardCut_1.png"; });
}

engine::Sprite* pairCardFor(const engine::HeadlessHost& host, int object) {
    for (engine::Sprite* card : pairCards(host)) {
        if (isObject(object) && card->tag() == object) {
            return card;
        }
    }
    return nullptr;
}

engine::Sprite* pairPieceToPlay(const engine::HeadlessHost& host) {
    for (engine::Sprite* piece : pairPieces(host)) {
        if (piece->position().x < kParked && pairCardFor(host, piece->tag()) != nullptr) {
            return piece;
        }
    }
    return nullptr;
}

std::vector<int> playPairDeal(engine::HeadlessHost& host) {
    std::vector<int> objects;
    const engine::Node* game = runningGame(host, "PairCard");
    if (game == nullptr || !waitForInput(host, *game, kDealLimitSeconds)) {
        return objects;
    }
    while (const engine::Sprite* piece = pairPieceToPlay(host)) {
        const engine::Sprite* card = pairCardFor(host, piece->tag());
        const int object = piece->tag();
        // The middle of the card's left half, where the piece's picture lines up with the card's.
        const engine::Vec2 leftHalf{card->position().x - card->contentSize().width * 0.25F, card->position().y};
        dragFinger(host, worldPositionOf(*piece), game->convertToWorldSpace(leftHalf));
        if (card->tag() == object) {
            break;  // it did not complete: the board is not what this player reads
        }
        objects.push_back(object);
    }
    return objects;
}

std::vector<int> playPair(engine::HeadlessHost& host) {
    std::vector<int> objects;
    for (int deal = 0; deal < kDeals; ++deal) {
        const std::vector<int> played = playPairDeal(host);
        if (played.empty()) {
            break;
        }
        objects.insert(objects.end(), played.begin(), played.end());
    }
    // After the last deal: the flip away, the card review and the open gate of RePlay and Next.
    if (const engine::Node* game = runningGame(host, "PairCard"); game != nullptr && objects.size() == kObjects) {
        waitForInput(host, *game, kDealLimitSeconds);
    }
    return objects;
}

}  // namespace players
