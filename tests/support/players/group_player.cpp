// The grouping game's scripted player.
#include "tests/support/players/group_player.h"

#include <algorithm>
#include <optional>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace players {

namespace {

/// Seconds the player waits for input to open before it gives up (a new turn takes 1 + 1.5 + 3.5 s).
constexpr double kGateLimit = 8.0;
// Together with kTurns this fixes a full game at 8 x 3 = 24 placements; playGroupGame runs exactly
// that many rounds unless it has to give up early.
constexpr int kPlacesPerTurn = 8;
constexpr int kTurns = 3;
// A card counts as parked when both coordinates equal this point exactly. The value is a whole
// number that a float holds without rounding, so the equality test in readBoard is reliable.
const engine::Vec2 kParked{100000.0F, 100000.0F};

// Asks the director for the running scene and accepts its first child if the class name is
// "GroupCard". Null covers no scene, an empty scene and a different game.
engine::Node* gameLayer() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    engine::Node* layer = scene->children().front().get();
    return layer->className() == "GroupCard" ? layer : nullptr;
}

engine::Vec2 worldPosition(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

// Looks at direct children and returns the first match in child order, so a sprite nested inside a
// card is not found.
engine::Sprite* childShowing(engine::Node& layer, const std::string& file) {
    for (const engine::Ref<engine::Node>& child : layer.children()) {
        if (child->kind() == "Sprite" && child->fileName() == file) {
            return dynamic_cast<engine::Sprite*>(child.get());
        }
    }
    return nullptr;
}

// The review is recognised by a direct child of class "CardFly", so this turns true as soon as
// that node is attached, whatever its animation is doing.
bool hasReview(engine::Node& layer) {
    return std::any_of(layer.children().begin(), layer.children().end(),
                       [](const engine::Ref<engine::Node>& c) { return c->className() == "CardFly"; });
}

/// The game's cards as the player sees them: places lie at z-order 0, heads at 2, the tray above.
struct Board {
    // These are borrowed pointers into the layer's children. playGroupGame builds a new Board for
    // each placement, because a drop changes tags and may move cards.
    std::vector<engine::Node*> heads;
    std::vector<engine::Node*> emptyPlaces;
    std::vector<engine::Node*> trayCards;
};

// Sorts the direct child sprites by z-order, after dropping parked ones and other pictures. Both
// card pictures are accepted in every group, so z-order, tag, opacity and height decide the role.
// Each list keeps child order.
Board readBoard(engine::Node& layer) {
    Board board;
    for (const engine::Ref<engine::Node>& child : layer.children()) {
        if (child->kind() != "Sprite" || child->position() == kParked) {
            continue;
        }
        const std::string file = child->fileName();
        if (file != "FlashCard_1.png" && file != "FlashCard_2.png") {
            continue;
        }
        const int z = child->localZOrder();
        // The order of these tests matters little, since the z-orders differ, but the extra
        // conditions do. A place must carry an object tag from 1 to 12 and be visible; a used
        // place tagged 111 drops out. A tray card must be above y = 0, so one still below the edge
        // is left alone.
        if (z == 2) {
            board.heads.push_back(child.get());
        } else if (z == 0 && child->tag() >= 1 && child->tag() <= 12 && child->opacity() > 0) {
            board.emptyPlaces.push_back(child.get());
        } else if ((z == 1 || z == 5) && child->position().y > 0.0F) {
            board.trayCards.push_back(child.get());
        }
    }
    return board;
}

// Steps frames while the Home button is not fully opaque. The result comes from the opacity and
// not from the clock, so a gate that opens on the last permitted frame still counts as open.
bool waitForInput(engine::HeadlessHost& host, const engine::Node& home) {
    const double end = host.time() + kGateLimit;
    while (home.opacity() != 255 && host.time() < end) {
        host.stepFrame();
    }
    return home.opacity() == 255;
}

// Builds the expected file name, for example level 2 and object 7 give "Lang_1_Level_2_7.mp3".
std::string voiceOf(int level, int object) {
    return "Lang_1_Level_" + std::to_string(level) + "_" + std::to_string(object) + ".mp3";
}

}  // namespace

// Returns early when play cannot go on: no game, no Home button, closed input, wrong heads or no
// possible move. A failed placement is logged and play continues. Problems are appended, so a log
// that already holds some makes even a flawless run return false.
bool playGroupGame(engine::HeadlessHost& host, int level, GroupGameLog& log) {
    engine::Node* layer = gameLayer();
    if (layer == nullptr) {
        log.problems.emplace_back("the grouping game is not running");
        return false;
    }
    engine::Sprite* home = childShowing(*layer, "Button_Home.png");
    if (home == nullptr) {
        log.problems.emplace_back("no Home button");
        return false;
    }
    for (int turn = 0; turn < kTurns; ++turn) {
        for (int placed = 0; placed < kPlacesPerTurn; ++placed) {
            if (!waitForInput(host, *home)) {
                log.problems.push_back("input stayed closed in turn " + std::to_string(turn + 1));
                return false;
            }
            const Board board = readBoard(*layer);
            // The heads are checked and recorded once per turn, before its first drag.
            if (placed == 0) {
                if (board.heads.size() != 2) {
                    log.problems.emplace_back("a turn without two heads");
                    return false;
                }
                // A head's tag is its object number plus 200, so tags 203 and 207 are logged as
                // the pair (3, 7).
                log.turnObjects.emplace_back(board.heads[0]->tag() - 200, board.heads[1]->tag() - 200);
            }
            // The first tray card at rest that has an empty place of its object.
            std::optional<std::pair<engine::Node*, engine::Node*>> move;
            for (engine::Node* card : board.trayCards) {
                for (engine::Node* place : board.emptyPlaces) {
                    // The test on move keeps the first match; later pairs are still visited but
                    // change nothing.
                    if (place->tag() == card->tag() && !move) {
                        move.emplace(card, place);
                    }
                }
            }
            if (!move) {
                log.problems.push_back("no tray card to place in turn " + std::to_string(turn + 1));
                return false;
            }
            const auto [card, place] = *move;
            const int object = card->tag();
            // Marks the end of the effect list before the finger goes down, so voices from earlier
            // placements of the same object are not counted again.
            const std::size_t before = host.audio().effectFiles().size();
            host.touchDown(worldPosition(*card));
            host.stepFrame();
            host.touchMove(worldPosition(*place));
            host.stepFrame();
            host.touchUp(worldPosition(*place));
            host.stepFrame();
            const std::vector<std::string> files = host.audio().effectFiles();
            const auto voices =
                std::count(files.begin() + static_cast<std::ptrdiff_t>(before), files.end(), voiceOf(level, object));
            // The drop took if the voice was requested exactly once during the three frames and
            // the place now carries tag 111. Silence and a doubled voice both count as problems.
            if (voices != 1 || place->tag() != 111) {
                log.problems.push_back("placement " + std::to_string(log.placedObjects.size() + 1) + " of object " +
                                       std::to_string(object) + " did not take");
            }
            log.placedObjects.push_back(object);
        }
    }
    // The last drop is followed by a wait of up to 8 s for the review, with a fresh deadline.
    const double end = host.time() + kGateLimit;
    while (!hasReview(*layer) && host.time() < end) {
        host.stepFrame();
    }
    if (!hasReview(*layer)) {
        log.problems.emplace_back("no card review after the third turn");
    }
    return log.problems.empty();
}

}  // namespace players
