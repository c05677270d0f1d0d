// The find game's scripted player: the card, the objects, a tap point for each, turn after turn.
#include "tests/support/players/find_player.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/ref.h"

namespace players {

namespace {

// Full opacity, the sign used here that a button, card or object is in play; one still fading does
// not count.
constexpr std::uint8_t kOpen = 255;
constexpr float kTapReach = 20.0F;
/// Candidate points per axis across an object's box when its centre is taken by another object.
constexpr int kGrid = 15;

// Looks at direct children only and returns the first match, or null when there is none.
engine::Sprite* childSprite(const engine::Node& game, const std::string& file) {
    for (const engine::Ref<engine::Node>& child : game.children()) {
        if (child->kind() == "Sprite" && child->fileName() == file) {
            return dynamic_cast<engine::Sprite*>(child.get());
        }
    }
    return nullptr;
}

// The point is in the game's own space and is converted before the test. A one-unit border is left
// out: on a design 1024 wide, x must lie from 1 to 1023.
bool onScreen(const engine::Node& game, engine::Vec2 point) {
    const engine::Vec2 world = game.convertToWorldSpace(point);
    const engine::Size design = engine::Director::instance().winSize();
    return world.x >= 1.0F && world.y >= 1.0F && world.x <= design.width - 1.0F && world.y <= design.height - 1.0F;
}

/// Whether a tap at `point` goes to something other than the objects: the card (its name) or Home and the
/// Hint while they act.
bool takenBeforeTheObjects(const engine::Node& game, engine::Vec2 point) {
    // The card blocks a tap at any opacity, whereas the two buttons below block it only when fully
    // opaque.
    const engine::Sprite* card = findCard(game);
    if (card != nullptr && card->boundingBox().containsPoint(point)) {
        return true;
    }
    const std::array<const char*, 2> buttons{"Button_Home.png", "Button_Hint.png"};
    return std::ranges::any_of(buttons, [&](const char* file) {
        const engine::Sprite* button = childSprite(game, file);
        return button != nullptr && button->opacity() == kOpen && button->boundingBox().containsPoint(point);
    });
}

bool goesTo(const engine::Node& game, int object, engine::Vec2 point) {
    const engine::Sprite* target = findObject(game, object);
    if (target == nullptr || !findTapReaches(*target, point) || !onScreen(game, point) ||
        takenBeforeTheObjects(game, point)) {
        return false;
    }
    // Where objects overlap, the lowest number takes the tap. For object 3, objects 1 and 2 must
    // not reach the point, while object 4 may; a lower object that is not fully opaque no longer
    // competes.
    for (int lower = 1; lower < object; ++lower) {
        const engine::Sprite* other = findObject(game, lower);
        if (other != nullptr && other->opacity() == kOpen && findTapReaches(*other, point)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Looks at the scene's first child alone; null means the find game is not what is running.
engine::Node* runningFindGame(const engine::HeadlessHost& host) {
    engine::Scene* scene = host.scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    engine::Node* layer = scene->children().front().get();
    return layer->className() == "FindItems" ? layer : nullptr;
}

engine::Sprite* findObject(const engine::Node& game, int object) {
    for (const engine::Ref<engine::Node>& child : game.children()) {
        const std::string file = child->fileName();
        // Tag and file name must both agree. The "_Obj_" in the suffix keeps object 2 from
        // matching a picture ending in "_Obj_12.png".
        if (child->kind() == "Sprite" && child->tag() == object && file.find("_Obj_") != std::string::npos &&
            file.ends_with("_Obj_" + std::to_string(object) + ".png")) {
            return dynamic_cast<engine::Sprite*>(child.get());
        }
    }
    return nullptr;
}

engine::Sprite* findCard(const engine::Node& game) {
    const engine::Sprite* place = childSprite(game, "FlashCardPlace.png");
    if (place == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<engine::Node>& child : game.children()) {
        // The current card is the one at exactly the place's position, so a card still on its way
        // there is not found. The trailing underscore in the prefix keeps the place picture itself
        // from matching.
        if (child->kind() == "Sprite" && child->fileName().starts_with("FlashCard_") &&
            child->position() == place->position()) {
            return dynamic_cast<engine::Sprite*>(child.get());
        }
    }
    return nullptr;
}

// The reach around the position gives small objects a larger target: a point 19 units away counts
// even outside the box, one at exactly 20 does not.
bool findTapReaches(const engine::Sprite& object, engine::Vec2 point) {
    return object.boundingBox().containsPoint(point) || object.position().distance(point) < kTapReach;
}

std::optional<engine::Vec2> findTapPointFor(const engine::Node& game, int object) {
    const engine::Sprite* target = findObject(game, object);
    if (target == nullptr) {
        return std::nullopt;
    }
    const engine::Rect box = target->boundingBox();
    // The position and the box centre can differ, so both are tried before the costlier grid.
    const std::array<engine::Vec2, 2> first{target->position(), engine::Vec2{box.midX(), box.midY()}};
    for (const engine::Vec2 point : first) {
        if (goesTo(game, object, point)) {
            return point;
        }
    }
    // Both ends are included, giving 16 by 16 points with the box's edges among them. On a box 150
    // wide the columns are 10 apart, scanned from minX.
    for (int i = 0; i <= kGrid; ++i) {
        for (int j = 0; j <= kGrid; ++j) {
            const engine::Vec2 point{box.minX() + box.size.width * static_cast<float>(i) / kGrid,
                                     box.minY() + box.size.height * static_cast<float>(j) / kGrid};
            if (goesTo(game, object, point)) {
                return point;
            }
        }
    }
    return std::nullopt;
}

// Plays one turn and returns the number of the object tapped, or 0 when no tap was made. The
// number says what was asked for; whether the game accepted the tap is left for the caller to
// check.
int playFindTurn(engine::HeadlessHost& host) {
    engine::Node* game = runningFindGame(host);
    if (game == nullptr) {
        return 0;
    }
    const engine::Sprite* home = childSprite(*game, "Button_Home.png");
    const double end = host.time() + 3.0;
    // Waits up to three virtual seconds for Home to become fully opaque, and steps no frame if it
    // already is.
    while (home != nullptr && home->opacity() != kOpen && host.time() < end) {
        host.stepFrame();
    }
    const engine::Sprite* card = findCard(*game);
    // The wait can also end by running out of time, so Home is tested again. The card is looked up
    // after the wait because the frames may have changed it.
    if (home == nullptr || home->opacity() != kOpen || card == nullptr || card->opacity() != kOpen) {
        return 0;
    }
    // The card's tag is the number of the object it asks for, the same number findObject()
    // matches.
    const int asked = card->tag();
    const std::optional<engine::Vec2> point = findTapPointFor(*game, asked);
    if (!point) {
        return 0;
    }
    // The tap point is in the game's space, so it is converted to world coordinates for the host.
    host.tap(game->convertToWorldSpace(*point));
    host.stepFrame();
    host.stepFrame();
    return asked;
}

std::vector<int> playFind(engine::HeadlessHost& host) {
    std::vector<int> found;
    // Ends after twelve turns or at the first turn that returns 0, so a shorter list tells the
    // caller that play stopped early. Numbers are kept in the order played.
    while (found.size() < 12) {
        const int object = playFindTurn(host);
        if (object == 0) {
            break;
        }
        found.push_back(object);
    }
    return found;
}

}  // namespace players
