// Turning or resizing the window on the virtual clock: the running screen keeps its proportions at once (scaled
// the same along both axes and centred, the design plane beyond it shown in the bands), the map is built again in
// place for the new shape at the level it showed, a game that has not begun is built again, a game under way
// plays on, and every screen that follows is built for the new shape.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/director.h"
#include "engine/scroll_view.h"
#include "engine/view.h"
#include "games/MatchCard.h"
#include "screen_test_support.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/SubLevelScreen.h"
#include "shell/scene_routes.h"
#include "shell/screen_shape.h"
#include "shell/settings.h"

namespace {

using screentest::findByFile;
using screentest::findClass;
using screentest::worldPosition;

/// When the map has greeted and scrolled to level 1 (the title hands over at 9.2 s).
constexpr double kMapSettled = 12.5;

/// One turn of the window: from one pixel size to another.
struct Turn {
    const char* name;
    engine::Size from;
    engine::Size to;
};

void PrintTo(const Turn& t, std::ostream* os) {
    *os << t.name;
}

std::string turnName(const ::testing::TestParamInfo<Turn>& info) {
    return info.param.name;
}

class WindowTurnTest : public screentest::ScreenTest, public ::testing::WithParamInterface<Turn> {
protected:
    engine::View& view() { return *engine::Director::instance().view(); }

    /// Window pixels per design unit across, over those up: 1 while nothing is stretched against the window the
    /// screen was built for, whatever the window's shape now.
    [[nodiscard]] double pixelShape() {
        const engine::Rect shown = host().renderer().visibleDesignLastFrame();
        const engine::Size window = view().frameSize();
        const double across = window.width / shown.size.width;
        const double up = window.height / shown.size.height;
        return across / up;
    }

    /// The shape the drawn design units had in the window the screen was built for.
    [[nodiscard]] static double builtShape(engine::Size window, engine::Size design) {
        return (window.width / design.width) / (window.height / design.height);
    }

    /// The drawn rectangle holds the whole design area, centred, and meets it along one axis: the old window's
    /// picture scaled to fit the new window.
    void expectDesignFittedAndCentred() {
        const engine::Rect shown = host().renderer().visibleDesignLastFrame();
        const engine::Size design = view().designResolutionSize();
        EXPECT_NEAR(shown.midX(), design.width * 0.5F, 0.01F);
        EXPECT_NEAR(shown.midY(), design.height * 0.5F, 0.01F);
        EXPECT_GE(shown.size.width, design.width - 0.01F);
        EXPECT_GE(shown.size.height, design.height - 0.01F);
        const bool meetsAcross = std::fabs(shown.size.width - design.width) < 0.01F;
        const bool meetsUp = std::fabs(shown.size.height - design.height) < 0.01F;
        EXPECT_TRUE(meetsAcross || meetsUp) << shown.size.width << " x " << shown.size.height;
    }

    /// The adaptation in force is the one the window `pixels` asks for, and the screen is shown by exact fit.
    void expectBuiltFor(engine::Size pixels) {
        const screenshape::ScreenShape wanted = screenshape::shapeFor(pixels);
        EXPECT_EQ(engine::Director::instance().winSize(), wanted.design);
        EXPECT_EQ(isPhone, wanted.phone);
        EXPECT_FLOAT_EQ(phoneScale, wanted.scale);
        EXPECT_FLOAT_EQ(phonePosChange, wanted.posChange);
        const engine::Rect shown = host().renderer().visibleDesignLastFrame();
        EXPECT_EQ(shown.origin, (engine::Vec2{0.0F, 0.0F}));
        EXPECT_EQ(shown.size, wanted.design);
    }

    LevelScreen* map() { return screentest::runningLayer<LevelScreen>(host()); }

    /// The middle of the design area, where the map shows level 1 after the greeting.
    static engine::Vec2 designCentre() {
        const engine::Size design = engine::Director::instance().winSize();
        return {design.width * 0.5F, design.height * 0.5F};
    }

    /// Item `n` of the map (0 the plane) sits in the middle of the screen across.
    void expectCentredOn(int n) {
        LevelScreen* screen = map();
        ASSERT_NE(screen, nullptr);
        engine::Node* item =
            n == 0 ? findByFile(screen, "LS_Plane.png") : findByFile(screen, "Level_" + std::to_string(n) + ".png");
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(worldPosition(*item).x, engine::Director::instance().winSize().width * 0.5F, 0.01F);
    }

    /// Frames until `done` holds, for at most `seconds`; whether it came to hold.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const double end = now() + seconds;
        while (!done() && now() < end) {
            host().stepFrame();
        }
        return done();
    }

    /// The chooser's match picture pressed: frames until the match game runs.
    bool chooseMatch() {
        auto* chooser = findClass<SubLevelScreen>(scene());
        if (chooser == nullptr) {
            return false;
        }
        tapNode(*findByFile(chooser, "SubLevel_1.png"));
        return advanceUntil([this] { return screentest::runningLayer<MatchCard>(host()) != nullptr; });
    }

    /// Frames until the match game's first turn is open (its Home button answers).
    bool matchUnderWay() {
        return advanceUntil([this] {
            auto* game = screentest::runningLayer<MatchCard>(host());
            return game != nullptr && findByFile(game, "Button_Home.png")->opacity() == 255;
        });
    }
};

// --- A game under way plays on, fitted, and the screen after it is built for the new window ---------------------

class GameUnderWayTest : public WindowTurnTest {};

TEST_P(GameUnderWayTest, KeepsItsProportionsAndTheNextScreenIsBuiltForTheNewWindow) {
    const Turn& turn = GetParam();
    launchApp(turn.from);
    whichLevel = 2;
    engine::Director::instance().replaceScene(routes::createGameScene(routes::kMatchGame));
    ASSERT_TRUE(matchUnderWay());
    auto* game = screentest::runningLayer<MatchCard>(host());
    ASSERT_NE(game, nullptr);
    const double before = pixelShape();
    EXPECT_NEAR(before, builtShape(turn.from, view().designResolutionSize()), 1e-4);

    host().resizeWindow(turn.to);
    host().stepFrame();
    EXPECT_EQ(screentest::runningLayer<MatchCard>(host()), game) << "a game under way is not built again";
    EXPECT_NEAR(pixelShape(), before, 1e-4 * before) << "the picture was stretched";
    expectDesignFittedAndCentred();

    // Home still answers where it is drawn, and the map it leads to is built for the new window.
    tapNode(*findByFile(game, "Button_Home.png"));
    ASSERT_TRUE(advanceUntil([this] { return map() != nullptr; }));
    host().stepFrame();
    expectBuiltFor(turn.to);
}

INSTANTIATE_TEST_SUITE_P(Turns, GameUnderWayTest,
                         ::testing::Values(Turn{"tablet_to_portrait", {1024, 768}, {768, 1024}},
                                           Turn{"tablet_to_wide_window", {1024, 768}, {1280, 600}},
                                           Turn{"phone_to_portrait", {1920, 1080}, {1080, 1920}},
                                           Turn{"portrait_phone_to_tablet", {1080, 1920}, {1024, 768}}),
                         turnName);

// --- The map is built again in place ----------------------------------------------------------------------------

class MapTurnTest : public WindowTurnTest {};

TEST_P(MapTurnTest, IsBuiltAgainAtItsLevelWithTheSettingKeptAndNoGreeting) {
    const Turn& turn = GetParam();
    launchApp(turn.from);
    advanceTo(kMapSettled);
    LevelScreen* old = map();
    ASSERT_NE(old, nullptr);
    expectCentredOn(1);
    Music = 0;  // switched off in the settings popup
    const std::size_t mark = audioCallCount();
    const std::size_t effects = this->mark();

    host().resizeWindow(turn.to);
    host().stepFrame();
    ASSERT_NE(map(), nullptr);
    EXPECT_NE(map(), old) << "the map is built again for the new shape";
    expectBuiltFor(turn.to);
    expectCentredOn(1);

    advance(3.0);
    EXPECT_TRUE(screentest::effectsSince(audio(), effects).empty()) << "no second greeting";
    EXPECT_EQ(audioCallCount(), mark) << "the music is left as it was";
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(whichLevel, 0);

    // The new map takes taps where it is drawn.
    tapNode(*findByFile(map(), "Level_1.png"));
    EXPECT_EQ(whichLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(Turns, MapTurnTest,
                         ::testing::Values(Turn{"tablet_to_portrait", {1024, 768}, {768, 1024}},
                                           Turn{"tablet_to_phone", {1024, 768}, {1920, 1080}},
                                           Turn{"portrait_phone_to_tablet", {1080, 1920}, {1024, 768}},
                                           Turn{"phone_to_longer_phone", {1920, 1080}, {2340, 1080}}),
                         turnName);

TEST_F(WindowTurnTest, TheMapKeepsTheLevelItShowsNotOnlyTheLastOneOpened) {
    launchApp({1024, 768});
    advanceTo(kMapSettled);
    whichLevel = 7;
    engine::Director::instance().replaceScene(routes::createLevelScene());  // back from a game on level 7
    advance(1.5);
    expectCentredOn(7);
    auto* view = findClass<engine::ScrollView>(map());
    ASSERT_NE(view, nullptr);
    // Scrolled on by hand to level 9, then turned.
    const engine::Node* level9 = findByFile(map(), "Level_9.png");
    const float nine = worldPosition(*level9).x;
    view->setContentOffset(view->contentOffset() + engine::Vec2{512.0F - nine, 0.0F});
    host().resizeWindow({768, 1024});
    host().stepFrame();
    expectCentredOn(9);
    EXPECT_EQ(whichLevel, 7);
}

TEST_F(WindowTurnTest, AMapUnderAPopupStaysAndTheGameChosenIsBuiltForTheNewWindow) {
    launchApp({1024, 768});
    advanceTo(kMapSettled);
    LevelScreen* old = map();
    tapAt(designCentre());
    advance(1.0);
    ASSERT_NE(findClass<SubLevelScreen>(scene()), nullptr);
    const double before = pixelShape();

    host().resizeWindow({768, 1024});
    host().stepFrame();
    EXPECT_EQ(map(), old) << "an open chooser is not taken away";
    EXPECT_NEAR(pixelShape(), before, 1e-4 * before);

    // Its picture still answers where it is drawn; the game is built for the new window.
    ASSERT_TRUE(chooseMatch());
    host().stepFrame();
    expectBuiltFor({768, 1024});
}

TEST_F(WindowTurnTest, AMapTurnedUnderAPopupIsBuiltForTheNewWindowOnceThePopupHasGone) {
    launchApp({1024, 768});
    advanceTo(kMapSettled);
    LevelScreen* old = map();
    tapAt(designCentre());
    advance(1.0);
    ASSERT_NE(findClass<SubLevelScreen>(scene()), nullptr);
    host().resizeWindow({768, 1024});
    host().stepFrame();
    ASSERT_EQ(map(), old);

    host().backKey();  // the chooser closes
    ASSERT_TRUE(advanceUntil([&] { return map() != old; }, 2.0));
    host().stepFrame();
    expectBuiltFor({768, 1024});
    expectCentredOn(1);
    EXPECT_EQ(whichLevel, 1);
}

TEST_F(WindowTurnTest, AGameThatHasNotBegunIsBuiltAgainForTheNewWindow) {
    launchApp({1024, 768});
    advanceTo(kMapSettled);
    tapAt(designCentre());
    advance(1.0);
    ASSERT_TRUE(chooseMatch());  // shown, its first turn not yet open
    auto* game = screentest::runningLayer<MatchCard>(host());
    ASSERT_NE(game, nullptr);

    host().resizeWindow({768, 1024});
    host().stepFrame();
    auto* rebuilt = screentest::runningLayer<MatchCard>(host());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, game);
    expectBuiltFor({768, 1024});
    EXPECT_EQ(whichLevel, 1);
}

TEST_F(WindowTurnTest, AResizeWithinTheSameShapeOnlyFitsTheRunningScreen) {
    launchApp({1024, 768});
    advanceTo(kMapSettled);
    LevelScreen* old = map();
    const double before = pixelShape();

    host().resizeWindow({1024, 900});  // still a tablet's landscape: the same adaptation
    host().stepFrame();
    EXPECT_EQ(map(), old);
    EXPECT_NEAR(pixelShape(), before, 1e-4 * before);
    expectDesignFittedAndCentred();
    const engine::Rect shown = host().renderer().visibleDesignLastFrame();
    EXPECT_NEAR(shown.size.height, 900.0F, 0.01F);  // the background shows above and below
}

TEST_F(WindowTurnTest, TheTitleStaysInProportionAndTheMapAfterItIsBuiltForTheNewWindow) {
    launchApp({1024, 768});
    advanceTo(2.0);
    ASSERT_NE(screentest::runningLayer<MainScreen>(host()), nullptr);
    const double before = pixelShape();
    host().resizeWindow({768, 1024});
    host().stepFrame();
    ASSERT_NE(screentest::runningLayer<MainScreen>(host()), nullptr);
    EXPECT_NEAR(pixelShape(), before, 1e-4 * before);
    ASSERT_TRUE(advanceUntil([this] { return map() != nullptr; }, 10.0));
    host().stepFrame();
    expectBuiltFor({768, 1024});
}

}  // namespace
