// The shell's routes lead to whatever factories the table holds, and nowhere while an entry is empty.
#include "shell/scene_routes.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/game_routes.h"

namespace {

/// Tags that the stand-in factories give their scenes, so a test can tell which one ran.
constexpr int kTitleTag = 100;
// Both screen tags lie well away from 1 to 5, the tags of the games, so a route to the wrong kind
// of screen cannot match by chance.
constexpr int kLevelTag = 200;

// Each Tag value yields a separate function without arguments, so its address can be put in the
// table and the scene still tells which entry made it.
template <int Tag>
engine::Ref<engine::Scene> taggedScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->setTag(Tag);
    return scene;
}

routes::SceneTable standInTable() {
    routes::SceneTable table;
    table.title = &taggedScene<kTitleTag>;
    table.level = &taggedScene<kLevelTag>;
    // Games are numbered from 1 but stored from index 0, so game n is entry n - 1 and carries tag
    // n.
    table.games = {{&taggedScene<1>, &taggedScene<2>, &taggedScene<3>, &taggedScene<4>, &taggedScene<5>}};
    return table;
}

int tagOf(const engine::Ref<engine::Scene>& scene) {
    return scene ? scene->tag() : -1;
}

class SceneRoutesTest : public ::testing::Test {
protected:
    // The other tests of this program expect the game's own routes.
    void TearDown() override { pomvilla::fillSceneRoutes(); }
};

struct RouteCase {
    const char* name;
    // Wrapping the call lets routes with different arguments share one list, and delays it until
    // the loop runs.
    std::function<engine::Ref<engine::Scene>()> route;
    int expectedTag;
};

TEST_F(SceneRoutesTest, EachRouteLeadsToItsFactory) {
    routes::setSceneTable(standInTable());
    const RouteCase cases[] = {
        {"title", [] { return routes::createTitleScene(); }, kTitleTag},
        {"level", [] { return routes::createLevelScene(); }, kLevelTag},
        {"match", [] { return routes::createGameScene(routes::kMatchGame); }, 1},
        {"odd one out", [] { return routes::createGameScene(routes::kOddGame); }, 5},
        {"next after match", [] { return routes::createNextScene(routes::kMatchGame); }, 2},
        {"next after find", [] { return routes::createNextScene(routes::kFindGame); }, 5},
        {"next after odd one out", [] { return routes::createNextScene(routes::kOddGame); }, kLevelTag},
        {"game 0", [] { return routes::createGameScene(0); }, -1},
        {"game 6", [] { return routes::createGameScene(routes::kGameCount + 1); }, -1},
    };
    for (const RouteCase& c : cases) {
        EXPECT_EQ(tagOf(c.route()), c.expectedTag) << c.name;
    }
}

TEST_F(SceneRoutesTest, AnEmptyTableLeadsNowhere) {
    routes::setSceneTable({});
    EXPECT_FALSE(routes::createTitleScene());
    EXPECT_FALSE(routes::createLevelScene());
    // For the last game the next route leads to the level entry, which is empty here too.
    for (int number = routes::kMatchGame; number <= routes::kGameCount; ++number) {
        EXPECT_FALSE(routes::createGameScene(number)) << number;
        EXPECT_FALSE(routes::createNextScene(number)) << number;
    }
}

TEST_F(SceneRoutesTest, ANewTableReplacesTheOldOne) {
    routes::setSceneTable(standInTable());
    routes::SceneTable onlyTitle;
    // The title gets the level's tag on purpose: 200 can come only from the new table, since the
    // old title gave 100.
    onlyTitle.title = &taggedScene<kLevelTag>;
    routes::setSceneTable(onlyTitle);
    EXPECT_EQ(tagOf(routes::createTitleScene()), kLevelTag);
    // The new table left its games empty, so a result here would mean that old entries had been
    // merged in.
    EXPECT_FALSE(routes::createGameScene(routes::kMatchGame));
}

}  // namespace
