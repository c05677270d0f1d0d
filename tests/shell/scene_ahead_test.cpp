// A screen built ahead is swapped in at the change while the window keeps its shape; a window that turns before
// or after the build gets the screen built at the change, for its new shape, and the screen showing is never
// re-fitted by the build.
#include "shell/scene_ahead.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game_routes.h"
#include "engine/headless/headless_host.h"
#include "shell/scene_routes.h"
#include "shell/screen_shape.h"

namespace {

/// Every scene the stand-in level route made, with the design size it was made for.
struct Made {
    const engine::Scene* scene;
    engine::Size design;
};
std::vector<Made>& made() {
    static std::vector<Made> list;
    return list;
}

engine::Ref<engine::Scene> recordedLevel() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    made().push_back({scene.get(), screenshape::current().design});
    return scene;
}

/// When the window turns from landscape to portrait, relative to building ahead and taking.
enum class Turn { Never, AfterTheBuild, BeforeTheBuild };

struct AheadCase {
    const char* name;
    Turn turn;
    bool builtAhead;           // a screen waits after build()
    bool takenIsTheFirstMade;  // take() gives the first screen the route made (ahead, or at the take)
    float takenWidth;          // design width of the screen taken
};

class SceneAheadTest : public ::testing::TestWithParam<AheadCase> {
protected:
    void SetUp() override {
        made().clear();
        routes::SceneTable table;
        table.level = &recordedLevel;
        routes::setSceneTable(table);
        screenshape::applyForWindow();  // the screen showing was built for the landscape window
    }
    void TearDown() override { pomvilla::fillSceneRoutes(); }

    engine::HeadlessHost host{{1024, 768}};
};

TEST_P(SceneAheadTest, TheScreenBuiltAheadIsTakenOnlyForTheShapeItWasBuiltFor) {
    const AheadCase& c = GetParam();
    routes::SceneAhead ahead(routes::createLevelScene);
    if (c.turn == Turn::BeforeTheBuild) {
        host.resizeWindow({768, 1024});
    }
    ahead.build();
    EXPECT_EQ(ahead.isBuilt(), c.builtAhead);
    EXPECT_EQ(screenshape::current().design.width, 1024.0F) << "the screen showing keeps its adaptation";
    if (c.turn == Turn::AfterTheBuild) {
        host.resizeWindow({768, 1024});
    }
    const engine::Ref<engine::Scene> taken = ahead.take();
    ASSERT_TRUE(taken);
    ASSERT_FALSE(made().empty());
    EXPECT_EQ(taken.get() == made().front().scene, c.takenIsTheFirstMade);
    EXPECT_EQ(made().back().scene, taken.get());
    EXPECT_EQ(made().back().design.width, c.takenWidth);
    EXPECT_FALSE(ahead.isBuilt()) << "nothing is kept after the change";
}

INSTANTIATE_TEST_SUITE_P(Window, SceneAheadTest,
                         ::testing::Values(AheadCase{"Unchanged", Turn::Never, true, true, 1024.0F},
                                           AheadCase{"TurnedAfterTheBuild", Turn::AfterTheBuild, true, false, 768.0F},
                                           AheadCase{"TurnedBeforeTheBuild", Turn::BeforeTheBuild, false, true,
                                                     768.0F}),
                         [](const ::testing::TestParamInfo<AheadCase>& p) { return p.param.name; });

}  // namespace
