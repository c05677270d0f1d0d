// The scripted players' shared reading of the board and finger moves.
#include "tests/support/players/player_moves.h"

#include "engine/layer.h"
#include "engine/ref.h"

namespace players {

namespace {
// Gives the scripted players their shared steps: find the game layer, find its buttons, wait for
// input and drag. The Home button's opacity serves as the input gate, and 255 means open. Waiting
// and dragging advance the host's frames, so board state read before them may be out of date
// afterwards.
constexpr std::uint8_t kInputOpen = 255;
}  // namespace

engine::Node* runningGame(const engine::HeadlessHost& host, const std::string& className) {
    engine::Scene* scene = host.scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    engine::Node* layer = scene->children().front().get();
    return layer->className() == className ? layer : nullptr;
}

engine::Sprite* childShowing(const engine::Node& game, const std::string& file) {
    for (const engine::Ref<engine::Node>& child : game.children()) {
        if (child->kind() == "Sprite" && child->fileName() == file) {
            return dynamic_cast<engine::Sprite*>(child.get());
        }
    }
    return nullptr;
}

engine::Vec2 worldPositionOf(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

// A missing Home button fails at once without stepping a frame. If input is already open, it
// returns true without stepping either.
bool waitForInput(engine::HeadlessHost& host, const engine::Node& game, double limitSeconds) {
    const engine::Sprite* home = childShowing(game, "Button_Home.png");
    if (home == nullptr) {
        return false;
    }
    const double end = host.time() + limitSeconds;
    while (home->opacity() != kInputOpen && host.time() < end) {
        host.stepFrame();
    }
    return home->opacity() == kInputOpen;
}

// The frame after each touch event lets the game run between down, move and up.
void dragFinger(engine::HeadlessHost& host, engine::Vec2 from, engine::Vec2 to) {
    host.touchDown(from);
    host.stepFrame();
    host.touchMove(to);
    host.stepFrame();
    host.touchUp(to);
    host.stepFrame();
}

}  // namespace players
