// The odd-one-out player: waits for each deal, finds the card from another level by its picture and taps it.
#include "tests/support/players/odd_player.h"

#include <algorithm>
#include <cstdio>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/recording_audio.h"
#include "games/CardFly.h"

namespace players {

namespace {

/// Longest a deal may take to open for input after the previous answer (seconds).
constexpr double kDealTimeout = 4.0;
/// Longest from the last answer to the card review (seconds).
constexpr double kReviewTimeout = 4.0;

// Accepts the scene's first child if its class is "OddItems"; with no scene or no children it
// returns null, which playOddItems reports as a failure.
engine::Node* runningGame(const engine::HeadlessHost& host) {
    engine::Scene* scene = host.scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    engine::Node* layer = scene->children().front().get();
    return layer->className() == "OddItems" ? layer : nullptr;
}

engine::Node* childShowing(engine::Node& game, const std::string& file) {
    for (const engine::Ref<engine::Node>& child : game.children()) {
        if (child->fileName() == file) {
            return child.get();
        }
    }
    return nullptr;
}

// Tests the type of the direct children, so a class derived from CardFly would count as a review
// too.
bool hasReview(engine::Node& game) {
    return std::any_of(game.children().begin(), game.children().end(), [](const engine::Ref<engine::Node>& child) {
        return dynamic_cast<const CardFly*>(child.get()) != nullptr;
    });
}

engine::Vec2 worldPosition(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

}  // namespace

// The tag is filled in even when no picture can be read; level and object then stay 0. The first
// child is taken as the picture.
SeenCard pictureOnCard(const engine::Sprite& card) {
    SeenCard seen;
    seen.tag = card.tag();
    if (card.children().empty()) {
        return seen;
    }
    const std::string& file = card.children().front()->fileName();
    int level = 0;
    int object = 0;
    char end = 0;
    // NOLINTNEXTLINE(cert-err34-c): the name is checked by the count and the trailing character
    if (std::sscanf(file.c_str(), "Level_%d_Obj_%d.pn%c", &level, &object, &end) == 3 && end == 'g') {
        seen.level = level;
        seen.object = object;
    }
    return seen;
}

// A card qualifies when it shows "FlashCard_1.png", has exactly one child and runs no action of
// its own. Any number other than four gives an empty list, so a caller never sees part of a deal.
std::vector<engine::Sprite*> dealtCards(engine::Node& game) {
    std::vector<engine::Sprite*> cards;
    for (const engine::Ref<engine::Node>& child : game.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite != nullptr && sprite->fileName() == "FlashCard_1.png" && sprite->children().size() == 1 &&
            sprite->numberOfRunningActions() == 0) {
            cards.push_back(sprite);
        }
    }
    if (cards.size() != 4) {
        return {};
    }
    // Grid order: the top row first, left to right.
    std::sort(cards.begin(), cards.end(), [](const engine::Sprite* a, const engine::Sprite* b) {
        // A larger y is higher on screen. Cards at (300, 500), (700, 500), (300, 200) and (700,
        // 200) become slots 0 to 3. The heights are compared exactly, so cards of one row must
        // share the same y.
        if (a->position().y != b->position().y) {
            return a->position().y > b->position().y;
        }
        return a->position().x < b->position().x;
    });
    return cards;
}

// An empty failure string means success. On a failure the deals answered so far are still
// returned.
OddGame playOddItems(engine::HeadlessHost& host, int level) {
    OddGame played;
    engine::Node* game = runningGame(host);
    if (game == nullptr) {
        played.failure = "no odd-one-out game is running";
        return played;
    }
    engine::Node* home = childShowing(*game, "Button_Home.png");
    if (home == nullptr) {
        played.failure = "the game has no Home button";
        return played;
    }
    // One pass per deal. The number of deals is not fixed here: the loop ends when the review
    // appears or something fails.
    while (true) {
        const double limit = host.time() + kDealTimeout;
        std::vector<engine::Sprite*> cards;
        while (host.time() < limit && !hasReview(*game)) {
            cards = dealtCards(*game);
            // Both conditions are needed: the cards may be at rest while input is still closed,
            // and the gate may be open before four cards are ready.
            if (home->opacity() == 255 && !cards.empty()) {
                break;
            }
            host.stepFrame();
        }
        if (hasReview(*game)) {
            break;
        }
        // The wait also ends on a time-out, so the two conditions are checked again before the
        // cards are used.
        if (cards.empty() || home->opacity() != 255) {
            played.failure = "deal " + std::to_string(played.deals.size() + 1) + " did not open for input";
            return played;
        }
        OddDeal deal;
        for (std::size_t j = 0; j < cards.size(); ++j) {
            deal.cards.at(j) = pictureOnCard(*cards[j]);
            // With level 3 and pictures from levels 3, 3, 5, 3 the odd slot is 2. An unreadable
            // picture has level 0 and so counts as foreign to any other level.
            if (deal.cards.at(j).level != level) {
                deal.oddSlot = static_cast<int>(j);
            }
        }
        // Exactly one foreign card makes oddSlot unambiguous and rules out its starting value of
        // -1, which must not reach the index below.
        if (std::count_if(deal.cards.begin(), deal.cards.end(),
                          [level](const SeenCard& c) { return c.level != level; }) != 1) {
            played.failure = "deal " + std::to_string(played.deals.size() + 1) +
                             " does not show exactly one card from another level";
            return played;
        }
        // Calls recorded from this index on belong to the tap.
        const std::size_t before = host.audio().calls().size();
        host.tap(worldPosition(*cards.at(static_cast<std::size_t>(deal.oddSlot))));
        host.stepFrame();
        host.stepFrame();
        const std::vector<engine::AudioCall>& calls = host.audio().calls();
        for (std::size_t i = before; i < calls.size(); ++i) {
            if (calls[i].channel == "effect" && calls[i].call == "play") {
                deal.effectsOfTap.push_back(calls[i].file);
            }
        }
        played.deals.push_back(deal);
        // The answer must have closed the gate within these two frames. If it stayed open, the
        // next pass could read the answered deal as a new one. The deal is already stored, so its
        // number is the size without adding one.
        if (home->opacity() == 255) {
            played.failure = "the odd card's tap left input open in deal " + std::to_string(played.deals.size());
            return played;
        }
    }
    // The hand-off: wait until RePlay and Next answer (the Home fade-in of the end).
    const double limit = host.time() + kReviewTimeout;
    while (home->opacity() != 255 && host.time() < limit) {
        host.stepFrame();
    }
    if (home->opacity() != 255) {
        played.failure = "input did not open under the card review";
    }
    return played;
}

}  // namespace players
