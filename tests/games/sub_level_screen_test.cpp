// The game chooser: it swallows every touch, ignores input while it opens, starts a game a second after a
// choice and ignores everything in that second, and closes three ways.
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "game_test_support.h"
#include "games/MatchCard.h"
#include "screens/LevelScreen.h"
#include "screens/SubLevelScreen.h"
#include "shell/scene_routes.h"

namespace {

using gametest::HeadlessFixture;

/// A stand-in screen under the chooser whose listener counts every touch that reaches it.
class ProbeScreen : public engine::Layer {
public:
    ProbeScreen() = default;
    // Counts up by one per touch the chooser lets through, so it stays 0 for as long as the
    // chooser swallows everything.
    int touches = 0;
    engine::Ref<engine::TouchListener> listener;
};

// A test calls open() before it uses probe_ or the sprite helpers; until then probe_ is null and
// no chooser is on screen.
class SubLevelScreenTest : public HeadlessFixture {
protected:
    /// A scene with a probe screen; the chooser is added to it at z-order 50 as the level screen does.
    SubLevelScreen& open() {
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<ProbeScreen> probe = engine::makeRef<ProbeScreen>();
        EXPECT_TRUE(probe->init());
        probe->listener = engine::TouchListener::create();
        ProbeScreen* raw = probe.get();
        // Returning true claims the touch. The callback captures a raw pointer because the layer
        // holds the listener: a counted reference here would form a cycle and keep both alive.
        probe->listener->onBegan = [raw](const engine::Touch&) {
            ++raw->touches;
            return true;
        };
        engine::Director::instance().events().addListener(probe->listener, probe.get());
        scene->addChild(probe);
        probe_ = probe.get();
        engine::Ref<SubLevelScreen> chooser = engine::makeRef<SubLevelScreen>();
        EXPECT_TRUE(chooser->init());
        // The chooser is a child of the probe, so replacing the probe's scene takes the chooser
        // away with it.
        probe->addChild(chooser, 50);
        engine::Director::instance().runScene(scene);
        host().stepFrame();
        // The probe screen owns the chooser now; the analyser cannot see that count and flags the return.
        return *chooser;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
    }
    // Finds a picture by its file name, numbered from 1: choice(3) looks for SubLevel_3.png.
    engine::Sprite* choice(int number) {
        return gametest::theSprite(*host().scene(), "SubLevel_" + std::to_string(number) + ".png");
    }
    engine::Sprite* closeButton() { return gametest::theSprite(*host().scene(), "Button_Close.png"); }
    bool chooserShown() { return !gametest::spritesShowing(*host().scene(), "SubLevel_Popup.png").empty(); }
    /// A design point on the dimmed map, outside the panel.
    engine::Vec2 outsidePanel() {
        // Halving the panel's lower left corner gives a point between it and the origin: a corner
        // at (100, 80) yields (50, 40). Without a panel the result is the zero vector, so call
        // this while the chooser is shown.
        const engine::Sprite* panel = gametest::theSprite(*host().scene(), "SubLevel_Popup.png");
        return panel != nullptr ? engine::Vec2{panel->boundingBox().minX() / 2.0F, panel->boundingBox().minY() / 2.0F}
                                : engine::Vec2{};
    }

    ProbeScreen* probe_ = nullptr;
};

TEST_F(SubLevelScreenTest, OpensWithItsSoundDimmerPanelAndFiveFadingPictures) {
    const std::size_t before = mark();
    open();
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{"PopupOpen.mp3"});
    // Three pictures stand in the upper row and two in the lower one, 300 apart in both; the lower
    // row starts 150 further right, at 362 instead of 212.
    const std::array<engine::Vec2, 5> places{{{212, 439}, {512, 439}, {812, 439}, {362, 189}, {662, 189}}};
    for (int n = 1; n <= 5; ++n) {
        engine::Sprite* picture = choice(n);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->position(), places.at(static_cast<std::size_t>(n - 1)));
        // The exact value is left open because open() has already run a frame, in which the fade
        // may have begun.
        EXPECT_LT(picture->opacity(), 255);
    }
    // The two steps tell the fades apart: at 0.5 s the pictures are done while the close button is
    // not, and 0.06 s later it is done too.
    host().advance(0.5);
    EXPECT_EQ(choice(3)->opacity(), 255);
    EXPECT_LT(closeButton()->opacity(), 255);
    host().advance(0.06);
    EXPECT_EQ(closeButton()->opacity(), 255);
}

TEST_F(SubLevelScreenTest, TapsInTheFirstFractionOfASecondAreSwallowedWithoutEffect) {
    open();
    host().advanceTo(0.3);
    // Marked after opening, so the popup's own opening sound does not count against the silence
    // expected below.
    const std::size_t before = mark();
    host().tap(outsidePanel());
    host().tap(gametest::worldPosition(*choice(1)));
    host().tap(gametest::worldPosition(*closeButton()));
    host().backKey();
    // Longer than the one second between a choice and its game, so a tap that had been remembered
    // would have replaced the probe screen by now.
    host().advance(1.5);
    EXPECT_EQ(probe_->touches, 0) << "nothing reaches the screen behind";
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_TRUE(chooserShown());
    EXPECT_EQ(gametest::runningLayer<ProbeScreen>(host()), probe_);
    // Once open, the same tap outside closes it.
    host().tap(outsidePanel());
    host().advance(0.55);
    EXPECT_FALSE(chooserShown());
    EXPECT_EQ(probe_->touches, 0);
}

TEST_F(SubLevelScreenTest, AChoiceStartsItsGameOneSecondLaterOnTheCurrentLevel) {
    // Set before the chooser exists and different from the picture number tapped, so a mix-up of
    // level and choice would show in the checks at the end.
    whichLevel = 4;
    open();
    host().advance(0.6);
    const std::size_t before = mark();
    host().tap(gametest::worldPosition(*choice(1)));
    const std::vector<std::string> played = gametest::effectsSince(audio(), before);
    ASSERT_EQ(played.size(), 2U);
    EXPECT_EQ(played[0], "TapButton.mp3");
    // The random source is not scripted here, so either sparkle sound is accepted.
    EXPECT_TRUE(played[1] == "Sparkle_1.mp3" || played[1] == "Sparkle_2.mp3");
    // The start is bracketed: 0.9 s after the tap the probe still runs, and at about 1.02 s the
    // game has taken over.
    host().advance(0.9);
    EXPECT_EQ(gametest::runningLayer<ProbeScreen>(host()), probe_);
    host().advance(0.12);
    auto* game = gametest::runningLayer<MatchCard>(host());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(whichLevel, 4);
    EXPECT_FALSE(gametest::spritesShowing(*game, "Level_4_Obj_1.png").empty());
}

TEST_F(SubLevelScreenTest, NothingCountsDuringTheSecondBeforeAGameStarts) {
    open();
    host().advance(0.6);
    host().tap(gametest::worldPosition(*choice(1)));
    host().advance(0.2);
    // Marked after the choice, whose two sounds are thereby left out; a sound from one of the four
    // inputs below would break the silence.
    const std::size_t before = mark();
    host().tap(gametest::worldPosition(*closeButton()));
    host().tap(outsidePanel());
    host().tap(gametest::worldPosition(*choice(2)));
    host().backKey();
    host().advance(0.5);
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(probe_->touches, 0);
    host().advance(0.3);
    // The game of picture 1 appears although picture 2 was tapped later, so the first choice
    // stands.
    EXPECT_NE(gametest::runningLayer<MatchCard>(host()), nullptr);
}

TEST_F(SubLevelScreenTest, ThirdPictureOnLevelFourAsksForTheGroupingGame) {
    whichLevel = 4;
    open();
    host().advance(0.6);
    host().tap(gametest::worldPosition(*choice(3)));
    host().advance(0.9);
    EXPECT_TRUE(chooserShown());
    // Marked just before the change of scene, so a closing sound played while the chooser is torn
    // down would be counted.
    const std::size_t before = mark();
    host().advance(0.12);
    engine::Scene* scene = host().scene();
    ASSERT_FALSE(scene->children().empty());
    // The game is identified by its class name as a string, so this test needs no declaration of
    // that class.
    EXPECT_EQ(scene->children().front()->className(), "GroupCard");
    EXPECT_EQ(whichLevel, 4);
    EXPECT_EQ(gametest::effectCount(audio(), "PopupClose.mp3", before), 0) << "the chooser goes with the map";
}

/// The three ways out and how long each takes: the close button after its 0.4 s press, a tap outside the
/// panel and the back key at once; the popup goes 0.5 s after it starts closing.
struct CloseCase {
    const char* name;
    enum class Way { CloseButton, Outside, BackKey } way;
    // Seconds from the input to the start of closing; the popup's own 0.5 s come on top, so the
    // close button takes about 0.9 s in all.
    double startsClosingAfter;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class ChooserCloseTest : public SubLevelScreenTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ChooserCloseTest, ClosesOnceAndHandsBackToTheScreen) {
    const CloseCase& c = GetParam();
    open();
    host().advance(0.6);
    const std::size_t before = mark();
    // Taken before the input, so the time the input itself uses up is part of the measured delay.
    const double t0 = host().time();
    switch (c.way) {
        case CloseCase::Way::CloseButton:
            host().tap(gametest::worldPosition(*closeButton()));
            break;
        case CloseCase::Way::Outside:
            host().tap(outsidePanel());
            break;
        case CloseCase::Way::BackKey:
            host().backKey();
            host().stepFrame();
            break;
    }
    // For the close button this is 0.85 s after the input, with the popup still up and silent; the
    // next check at 0.96 s finds it gone. The closing sound therefore belongs to the end of the
    // closing, not its start.
    host().advanceTo(t0 + c.startsClosingAfter + 0.45);
    EXPECT_TRUE(chooserShown());
    EXPECT_EQ(gametest::effectCount(audio(), "PopupClose.mp3", before), 0);
    host().advanceTo(t0 + c.startsClosingAfter + 0.56);
    EXPECT_FALSE(chooserShown());
    EXPECT_EQ(gametest::effectCount(audio(), "PopupClose.mp3", before), 1);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), c.way == CloseCase::Way::CloseButton ? 1 : 0);
    // The middle of the design area lay under the chooser before; now the same tap has to reach
    // the probe, exactly once.
    host().tap({512, 384});
    EXPECT_EQ(probe_->touches, 1) << "the screen behind takes taps again";
}

INSTANTIATE_TEST_SUITE_P(Ways, ChooserCloseTest,
                         ::testing::Values(CloseCase{"CloseButton", CloseCase::Way::CloseButton, 0.4},
                                           CloseCase{"OutsideThePanel", CloseCase::Way::Outside, 0.0},
                                           CloseCase{"BackKey", CloseCase::Way::BackKey, 0.0}),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

TEST_F(SubLevelScreenTest, ClosingTellsTheLevelScreen) {
    // On a real level screen the map's gate is faded in again by closeAnyPopup.
    engine::Director::instance().runScene(LevelScreen::createScene());
    host().advance(1.2);
    auto* level = gametest::runningLayer<LevelScreen>(host());
    ASSERT_NE(level, nullptr);
    engine::Sprite* background = gametest::theSprite(*level, "Level_BG.jpg");
    ASSERT_NE(background, nullptr);
    engine::Ref<SubLevelScreen> chooser = engine::makeRef<SubLevelScreen>();
    chooser->onClosed = [level] { level->closeAnyPopup(); };  // as the level screen sets it when it opens one
    ASSERT_TRUE(chooser->init());
    level->addChild(chooser, 50);
    host().advance(0.6);
    // No tap opened this chooser, so the gate is closed by hand: 254 is the closed value and 255
    // the open one.
    background->setOpacity(254);
    host().backKey();
    host().stepFrame();
    // The fade is expected one frame after the key, while the popup still has most of its 0.5 s to
    // go, so onClosed has to be called when closing starts.
    EXPECT_GT(background->numberOfRunningActions(), 0) << "closeAnyPopup fades the map's gate in";
    host().advance(1.05);
    EXPECT_EQ(background->opacity(), 255);
}

}  // namespace
