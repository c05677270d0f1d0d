// The routes over the installed table of scene factories, and the Next chain
// match -> pair -> group -> find -> odd one out -> level screen.
#include "shell/scene_routes.h"

#include "shell/screen_shape.h"

namespace routes {

namespace {

/// The installed factories; main thread only.
SceneTable& installedTable() {
    static SceneTable table;
    return table;
}

/// A new scene from `factory` (null for none), built for the window it is shown in: the adaptation is worked out
/// again before every route.
engine::Ref<engine::Scene> make(SceneFactory factory) {
    screenshape::applyForWindow();
    return factory != nullptr ? factory() : nullptr;
}

}  // namespace

void setSceneTable(const SceneTable& table) {
    installedTable() = table;
}

engine::Ref<engine::Scene> createTitleScene() {
    return make(installedTable().title);
}

engine::Ref<engine::Scene> createLevelScene() {
    return make(installedTable().level);
}

engine::Ref<engine::Scene> createGameScene(int number) {
    const bool inChain = number >= kMatchGame && number <= kGameCount;
    return make(inChain ? installedTable().games.at(static_cast<std::size_t>(number - 1)) : nullptr);
}

engine::Ref<engine::Scene> createNextScene(int number) {
    return number >= kOddGame ? createLevelScene() : createGameScene(number + 1);
}

}  // namespace routes
