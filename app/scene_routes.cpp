// The table of scene routes: the title, the map, one factory per game number and the Next chain
// match -> pair -> group -> find -> odd one out -> level screen.
#include "shell/scene_routes.h"

#include <array>

#include "games/FindItems.h"
#include "games/GroupCard.h"
#include "games/MatchCard.h"
#include "games/OddItems.h"
#include "games/PairCard.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "shell/screen_shape.h"

namespace routes {

namespace {

using SceneFactory = engine::Ref<engine::Scene> (*)();

/// One entry per game number 1 to 5, in chain order.
constexpr std::array<SceneFactory, kGameCount> kGameScenes{{
    &MatchCard::createScene,
    &PairCard::createScene,
    &GroupCard::createScene,
    &FindItems::createScene,
    &OddItems::createScene,
}};

SceneFactory factoryFor(int number) {
    if (number < kMatchGame || number > kGameCount) {
        return nullptr;
    }
    return kGameScenes.at(static_cast<std::size_t>(number - 1));
}

}  // namespace

engine::Ref<engine::Scene> createTitleScene() {
    screenshape::applyForWindow();  // every screen is built for the window it is shown in
    return MainScreen::createScene();
}

engine::Ref<engine::Scene> createLevelScene() {
    screenshape::applyForWindow();
    return LevelScreen::createScene();
}

engine::Ref<engine::Scene> createGameScene(int number) {
    screenshape::applyForWindow();
    const SceneFactory factory = factoryFor(number);
    return factory != nullptr ? factory() : nullptr;
}

engine::Ref<engine::Scene> createNextScene(int number) {
    return number >= kOddGame ? createLevelScene() : createGameScene(number + 1);
}

}  // namespace routes
