// Scene-button expectations: Home and the back key lead to the map, RePlay to the same game, Next to the
// following game (the map after the last).
#include "tests/soak/scene_button_watch.h"

#include "engine/director.h"
#include "games/GameFrame.h"
#include "shell/scene_routes.h"
#include "tests/soak/scene_walk.h"

namespace soak {

namespace {

/// How long a pressed button may take to change the scene: its press feedback lasts 0.4 s.
constexpr double kSceneChangeSeconds = 1.0;

GameFrame* gameOf(engine::Scene& scene) {
    return scene.children().empty() ? nullptr : dynamic_cast<GameFrame*>(scene.children().front().get());
}

/// The direct child of `layer` showing `file`, or null.
engine::Node* button(engine::Node& layer, const std::string& file) {
    for (const engine::Ref<engine::Node>& child : layer.children()) {
        if (child->fileName() == file) {
            return child.get();
        }
    }
    return nullptr;
}

bool acts(const engine::Node* node) {
    return node != nullptr && node->opacity() == 255;
}

}  // namespace

void SceneButtonWatch::arm(const std::string& name, int fromGame, int toGame, double now) {
    if (!expected_) {  // the first press wins: the gate closes behind it
        expected_ = Expectation{name, fromGame, toGame, now + kSceneChangeSeconds};
    }
}

void SceneButtonWatch::touchDown(engine::Scene& scene) {
    GameFrame* game = gameOf(scene);
    engine::Node* home = game != nullptr ? button(*game, "Button_Home.png") : nullptr;
    if (home == nullptr || (listener_ && listener_->owner() == home)) {
        return;  // no game, or it is watched already (a left scene's listener loses its owner)
    }
    listener_ = engine::TouchListener::create();
    listener_->swallowTouches = false;
    listener_->onBegan = [this](const engine::Touch& touch) {
        received(touch.location);
        return false;
    };
    engine::Director::instance().events().addListener(listener_, home);
}

void SceneButtonWatch::received(engine::Vec2 world) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    GameFrame* game = scene != nullptr ? gameOf(*scene) : nullptr;
    if (game == nullptr) {
        return;
    }
    engine::Node* home = button(*game, "Button_Home.png");
    if (!acts(home)) {
        return;  // the game's input is closed: it drops the touch
    }
    const double now = engine::Director::instance().time();
    const engine::Vec2 at = game->convertToNodeSpace(world);
    const int number = game->gameNumber();
    const int next = number < routes::kOddGame ? number + 1 : 0;
    if (home->boundingBox().containsPoint(at)) {
        arm("Home", number, 0, now);
    } else if (engine::Node* replay = button(*game, "Button_RePlay.png");
               acts(replay) && replay->boundingBox().containsPoint(at)) {
        arm("RePlay", number, number, now);
    } else if (engine::Node* nextButton = button(*game, "Button_Next.png");
               acts(nextButton) && nextButton->boundingBox().containsPoint(at)) {
        arm("Next", number, next, now);
    }
}

void SceneButtonWatch::backKey(engine::Scene& scene, double now) {
    GameFrame* game = gameOf(scene);
    if (game != nullptr && acts(button(*game, "Button_Home.png"))) {
        arm("Back", game->gameNumber(), 0, now);
    }
}

std::string SceneButtonWatch::sceneStarted(engine::Scene& scene) {
    if (!expected_) {
        return {};
    }
    const Expectation e = *expected_;
    expected_.reset();
    const GameFrame* game = gameOf(scene);
    const bool map = !scene.children().empty() && gameClassOf(*scene.children().front()) == "LevelScreen";
    const bool right = e.toGame == 0 ? map : (game != nullptr && game->gameNumber() == e.toGame);
    if (!right) {
        const std::string shown = scene.children().empty() ? "an empty scene" : gameClassOf(*scene.children().front());
        return e.button + " in game " + std::to_string(e.fromGame) + " should lead to " +
               (e.toGame == 0 ? std::string("the level map") : "game " + std::to_string(e.toGame)) + ", not to " +
               shown;
    }
    used_.insert(e.button);
    return {};
}

std::string SceneButtonWatch::overdue(double now) const {
    if (expected_ && now > expected_->deadline) {
        return expected_->button + " was pressed in game " + std::to_string(expected_->fromGame) +
               " while it acted, but the scene did not change";
    }
    return {};
}

}  // namespace soak
