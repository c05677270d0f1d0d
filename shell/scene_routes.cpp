// The routes over the installed table of scene factories, and the Next chain
// match -> pair -> group -> find -> odd one out -> level screen.
#include "shell/scene_routes.h"

namespace routes {

namespace {

/// The installed factories; main thread only.
SceneTable& installedTable() {
    static SceneTable table;
    return table;
}

engine::Ref<engine::Scene> make(SceneFactory factory) {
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
    if (number < kMatchGame || number > kGameCount) {
        return nullptr;
    }
    return make(installedTable().games.at(static_cast<std::size_t>(number - 1)));
}

engine::Ref<engine::Scene> createNextScene(int number) {
    return number >= kOddGame ? createLevelScene() : createGameScene(number + 1);
}

}  // namespace routes
