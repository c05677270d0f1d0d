// The shared game frame: construction, button places, the input gate, the Hint press, the back key and the
// hand-off to the card review, seen through a probe game that only counts what the frame hands it.
#include <gtest/gtest.h>

#include <array>

#include "engine/actions.h"
#include "engine/particle_emitter.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "games/GameFrame.h"
#include "shell/scene_factory.h"
#include "shell/scene_routes.h"

namespace {

using gametest::HeadlessFixture;

/// A game with no board: it counts the frame's calls and opens the gate 0.55 s after each turn like the match
/// game does. Game number 1, so RePlay builds a match game and Next follows the match game's chain.
class ProbeGame : public GameFrame {
public:
    // Delegates to the constructor below, so a derived probe can hand in its own traits without
    // repeating anything.
    ProbeGame() : ProbeGame(GameTraits({.number = routes::kMatchGame})) {}
    explicit ProbeGame(GameTraits traits) : GameFrame(traits) {}
    static engine::Ref<engine::Scene> createScene() { return createSceneWith<ProbeGame>(); }

    // The frame calls this at 1.0 s, so the first gate opens at 1.0 + 0.55 = 1.55 s. That is why
    // the tests look at 1.3 s for a closed gate and at 1.6 s for an open one.
    void beginTurn() override {
        ++turns;
        openInputGateAfter(0.55F);
    }
    // Does not close the gate itself. A test that needs it closed during the hand-off calls
    // closeGate() first, and one test leaves it out on purpose.
    void endGame() { handOffToReview(); }
    void closeGate() { closeInputGate(); }

    [[nodiscard]] engine::Sprite* home() const { return homeButton; }
    [[nodiscard]] engine::Sprite* hint() const { return hintButton; }
    [[nodiscard]] engine::Sprite* replay() const { return replayButton; }
    [[nodiscard]] engine::Sprite* next() const { return nextButton; }
    [[nodiscard]] engine::Sprite* levelPicture() const { return background; }

    int turns = 0;
    int gameTouches = 0;
    int hints = 0;
    int builds = 0;
    int stateResets = 0;
    // Starts at -1 so that "the board was never built" stays distinct from 0, built before the
    // buttons, and 1, built after them.
    int buttonsWhenBuilt = -1;

protected:
    void buildGame() override {
        ++builds;
        buttonsWhenBuilt = homeButton != nullptr ? 1 : 0;
    }
    void resetPlayState() override { ++stateResets; }
    // Returning true claims the touch. The counter goes up for touches that got past the gate and
    // that no button took.
    bool gameTouchBegan(const GameTouch& /*touch*/) override {
        ++gameTouches;
        return true;
    }
    void showHint() override { ++hints; }
};

/// A probe whose backdrop is the level picture, as in the find and group games.
class PictureProbeGame : public ProbeGame {
public:
    PictureProbeGame() : ProbeGame(GameTraits({.number = routes::kMatchGame, .levelBackground = true})) {}
    static engine::Ref<engine::Scene> createScene() { return createSceneWith<PictureProbeGame>(); }

protected:
    void buildGame() override {
        ProbeGame::buildGame();
        // Sampled inside the build, because once the build is over the pointer would be set
        // whichever of the two came first.
        pictureBeforeBoard = levelPicture() != nullptr;
    }

public:
    bool pictureBeforeBoard = false;
};

class GameFrameTest : public HeadlessFixture {
protected:
    /// Runs a probe game and returns it.
    ProbeGame& startProbe() {
        // The scene is looked up one frame after runScene(), when it is the running one. The clock
        // has barely moved by then, so the first turn is still about a second away.
        engine::Director::instance().runScene(ProbeGame::createScene());
        host().stepFrame();
        auto* game = gametest::runningLayer<ProbeGame>(host());
        EXPECT_NE(game, nullptr);
        return *game;
    }
    /// Runs a probe game until its first turn's gate has opened (1.0 s + 0.55 s).
    ProbeGame& startProbeAndOpen() {
        // Advances to an absolute time, 0.05 s past the opening at 1.55 s. The Home button's
        // opacity doubles as the gate's state in these tests: 255 is open, 254 is closed.
        ProbeGame& game = startProbe();
        host().advanceTo(1.6);
        EXPECT_EQ(game.home()->opacity(), 255);
        return game;
    }
    // Taps are given in world coordinates, so the button's place is converted first; on a phone
    // the layer is scaled and the two differ.
    void tapOn(const engine::Node& node) { host().tap(gametest::worldPosition(node)); }
    /// The class name of the running scene's layer.
    std::string runningClass() {
        // With no scene or an empty one this gives an empty string, so a comparison fails with a
        // message instead of reading a missing child.
        engine::Scene* scene = host().scene();
        return scene == nullptr || scene->children().empty() ? "" : scene->children().front()->className();
    }
};

TEST_F(GameFrameTest, BuildsInOrderAndStartsOneSecondLater) {
    // Marked before the scene starts, because the intro sounds during startup and would otherwise
    // fall outside the range that is checked.
    const std::size_t before = mark();
    ProbeGame& game = startProbe();
    // The fixture has set whichLevel to 2, so the 1 after "Level_" does not follow the chosen
    // level.
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{"Lang_1_Level_1_Intro.mp3"});
    EXPECT_EQ(game.builds, 1);
    EXPECT_EQ(game.buttonsWhenBuilt, 0) << "the board comes before the buttons";
    EXPECT_EQ(game.stateResets, 1);
    EXPECT_EQ(game.levelPicture(), nullptr);
    EXPECT_EQ(game.home()->opacity(), 254);
    EXPECT_EQ(game.hint()->opacity(), 255);
    EXPECT_EQ(game.replay()->opacity(), 0);
    EXPECT_EQ(game.next()->opacity(), 0);
    // 100 puts the buttons above the card review, which the hand-off adds at 10, so they stay
    // usable over it.
    for (const engine::Sprite* button : {game.home(), game.hint(), game.replay(), game.next()}) {
        EXPECT_EQ(button->localZOrder(), 100);
    }
    // 0.98 and 1.02 bracket the one-second start with a little room for the frame step on both
    // sides.
    host().advanceTo(0.98);
    EXPECT_EQ(game.turns, 0);
    host().advanceTo(1.02);
    EXPECT_EQ(game.turns, 1);
}

TEST_F(GameFrameTest, LevelPictureGamesGetTheirBackgroundBeforeTheBoard) {
    // Must be set before the scene is created, since the picture's file name is built from it:
    // level 9 gives Level_BG_9.jpg. It replaces the fixture's level 2.
    whichLevel = 9;
    engine::Director::instance().runScene(PictureProbeGame::createScene());
    host().stepFrame();
    auto* game = gametest::runningLayer<PictureProbeGame>(host());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->levelPicture(), nullptr);
    EXPECT_TRUE(game->pictureBeforeBoard);
    EXPECT_EQ(game->levelPicture()->fileName(), "Level_BG_9.jpg");
    EXPECT_EQ(game->levelPicture()->position(), (engine::Vec2{512, 384}));
    EXPECT_EQ(game->levelPicture()->localZOrder(), 0);
}

TEST_F(GameFrameTest, TouchesAndBackKeyInTheFirstSecondDoNothing) {
    ProbeGame& game = startProbe();
    // Without this the closed gate alone would stop the touches, and the test would pass even if
    // the listeners were added too early.
    game.home()->setOpacity(255);  // even with the gate open there is no listener yet
    host().advanceTo(0.5);
    const std::size_t before = mark();
    tapOn(*game.hint());
    host().tap({512, 384});
    host().backKey();
    // 0.5 s plus 0.2 s and the taps' own frames stay below 1.0 s, so no turn has begun when the
    // counters are read.
    host().advance(0.2);
    EXPECT_EQ(game.gameTouches, 0);
    EXPECT_EQ(game.hints, 0);
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(gametest::runningLayer<ProbeGame>(host()), &game);
}

TEST_F(GameFrameTest, ClosedGateDropsEveryTouchAndTheBackKey) {
    ProbeGame& game = startProbe();
    host().advanceTo(1.3);  // listeners exist, the first turn's fade-in still runs
    const std::size_t before = mark();
    host().tap({512, 384});
    tapOn(*game.hint());
    tapOn(*game.home());
    host().backKey();
    // Moves from 1.3 s to beyond 1.55 s. The counters staying at zero shows that the touches were
    // dropped and not kept until the gate opened, and the gate is now open for the last tap.
    host().advance(0.5);
    EXPECT_EQ(game.gameTouches, 0);
    EXPECT_EQ(game.hints, 0);
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(gametest::runningLayer<ProbeGame>(host()), &game);
    // Open now: the same touch reaches the game.
    host().tap({512, 384});
    EXPECT_EQ(game.gameTouches, 1);
}

TEST_F(GameFrameTest, HiddenRePlayAndNextFallThroughToTheGame) {
    ProbeGame& game = startProbeAndOpen();
    const std::size_t before = mark();
    tapOn(*game.replay());
    tapOn(*game.next());
    // A pressed button changes the scene within 0.45 s, so a full second would reveal a hidden
    // button that had reacted.
    host().advance(1.0);
    EXPECT_EQ(game.gameTouches, 2);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);
    EXPECT_EQ(gametest::runningLayer<ProbeGame>(host()), &game);
}

TEST_F(GameFrameTest, SecondHintWithinItsFadeFallsThroughToTheGame) {
    ProbeGame& game = startProbeAndOpen();
    const std::size_t before = mark();
    tapOn(*game.hint());
    EXPECT_EQ(game.hints, 1);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 1);
    EXPECT_EQ(game.home()->opacity(), 255) << "a Hint press leaves the input gate alone";
    host().advance(0.9);
    tapOn(*game.hint());  // 0.92 s after the first press
    EXPECT_EQ(game.hints, 1);
    EXPECT_EQ(game.gameTouches, 1);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 1);
    // The Hint counts as pressed again once it is back at full opacity. From 0.92 s this step
    // reaches about 1.07 s, past the end of the sequence at 1.02 s.
    host().advance(0.15);  // past 1.02 s
    EXPECT_EQ(game.hint()->opacity(), 255);
    tapOn(*game.hint());
    EXPECT_EQ(game.hints, 2);
}

TEST_F(GameFrameTest, BackKeyWithTheGateOpenReturnsToTheMapAtOnceWithoutSound) {
    ProbeGame& game = startProbeAndOpen();
    const std::size_t before = mark();
    host().backKey();
    // Two frames are enough for the scene change here, whereas a Home press still shows the game
    // 0.35 s later because its animation runs first.
    host().stepFrame();
    host().stepFrame();
    EXPECT_EQ(runningClass(), "LevelScreen");
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);
    (void)game;
}

TEST_F(GameFrameTest, OtherKeysDoNothing) {
    ProbeGame& game = startProbeAndOpen();
    engine::Director::instance().view()->keyReleased(engine::KeyCode::Other);
    host().advance(0.5);
    EXPECT_EQ(gametest::runningLayer<ProbeGame>(host()), &game);
    EXPECT_EQ(game.home()->opacity(), 255);
}

TEST_F(GameFrameTest, HomePressClosesTheGateAndLeavesAfterThePressAnimation) {
    ProbeGame& game = startProbeAndOpen();
    const std::size_t before = mark();
    tapOn(*game.home());
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 1);
    EXPECT_EQ(game.home()->opacity(), 254);
    // The change of scene lies between 0.35 s and 0.35 + 0.1 = 0.45 s after the press. The gate is
    // closed meanwhile, so a second press cannot start another change.
    host().advance(0.35);
    EXPECT_EQ(gametest::runningLayer<ProbeGame>(host()), &game);
    host().advance(0.1);
    EXPECT_EQ(runningClass(), "LevelScreen");
}

TEST_F(GameFrameTest, HandOffShowsTheReviewAndOpensRePlayHalfASecondLater) {
    ProbeGame& game = startProbeAndOpen();
    game.closeGate();  // as a game does at its last answer
    const std::size_t before = mark();
    game.endGame();
    EXPECT_EQ(game.hint()->opacity(), 0);
    EXPECT_EQ(game.replay()->opacity(), 255);
    EXPECT_EQ(game.next()->opacity(), 255);
    EXPECT_EQ(gametest::effectCount(audio(), "ViewDone.mp3", before), 1);
    CardFly* review = nullptr;
    engine::ParticleEmitter* burst = nullptr;
    // The review and the burst are found by type among the layer's children, since the probe has
    // no accessor for either.
    for (const engine::Ref<engine::Node>& child : game.children()) {
        if (auto* r = dynamic_cast<CardFly*>(child.get())) {
            review = r;
        }
        if (auto* p = dynamic_cast<engine::ParticleEmitter*>(child.get())) {
            burst = p;
        }
    }
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->localZOrder(), 10);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position(), (engine::Vec2{512, 384}));

    host().advance(0.4);
    tapOn(*game.replay());  // the gate is still closed
    // Brings the time since the hand-off to about 0.9 s. Had the tap at 0.4 s been accepted, the
    // game would have been replaced by now.
    host().advance(0.5);
    EXPECT_EQ(gametest::runningLayer<ProbeGame>(host()), &game);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);
    tapOn(*game.replay());
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 1);
    host().advance(0.45);
    // The probe carries the match game's number, so RePlay builds a MatchCard and not another
    // probe.
    EXPECT_EQ(runningClass(), "MatchCard") << "RePlay builds the same game again";
}

TEST_F(GameFrameTest, HintPressedJustBeforeTheEndStaysHiddenAndSilent) {
    ProbeGame& game = startProbeAndOpen();
    tapOn(*game.hint());
    host().advance(0.3);  // the Hint's press pulse is half done, its fade-in still to come
    // The gate is left open here, so the Hint's own hidden state is what has to refuse the tap at
    // the end.
    game.endGame();
    host().advance(2.0);  // well past the end of the Hint's own press sequence
    EXPECT_EQ(game.hint()->opacity(), 0) << "hidden for the rest of the game";
    // The press was cut off in mid-pulse, so stopping its actions is not enough: the scale has to
    // be put back to 1 as well.
    EXPECT_FLOAT_EQ(game.hint()->scaleX(), 1.0F);
    EXPECT_EQ(game.hint()->numberOfRunningActions(), 0);
    const std::size_t before = mark();
    // Compared with a snapshot because the press before the end has already been counted.
    const int hints = game.hints;
    tapOn(*game.hint());
    host().advance(0.5);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);
    EXPECT_EQ(game.hints, hints);
}

TEST_F(GameFrameTest, ButtonsKeepWorkingOverTheReview) {
    ProbeGame& game = startProbeAndOpen();
    game.closeGate();
    game.endGame();
    host().advance(0.6);
    host().backKey();
    host().advance(0.1);
    EXPECT_EQ(runningClass(), "LevelScreen");
}

TEST_F(GameFrameTest, NextFollowsTheChooserOrderAndEndsOnTheMap) {
    // Entry number - 1 is what follows game `number`: index 0, PairCard, follows game 1, and index
    // 4, the map, follows game 5.
    const std::array<const char*, 5> following{"PairCard", "GroupCard", "FindItems", "OddItems", "LevelScreen"};
    for (int number = routes::kMatchGame; number <= routes::kOddGame; ++number) {
        engine::Ref<engine::Scene> next = routes::createNextScene(number);
        ASSERT_TRUE(next);
        ASSERT_FALSE(next->children().empty());
        EXPECT_EQ(next->children().front()->className(), following.at(number - 1)) << "Next from game " << number;
    }
    // 0 and 6 are the neighbours just outside the games 1 to 5; both must give an empty reference.
    EXPECT_FALSE(routes::createGameScene(0));
    EXPECT_FALSE(routes::createGameScene(6));
}

/// Places of the buttons and the layer's phone scaling, per window shape.
struct LayoutCase {
    // Becomes the test's suffix, so it has to be unique and made of letters and digits.
    const char* name;
    engine::Size window;
    bool phone;
    float scale;
    float posChange;
    // False for the square window too, which takes the portrait places.
    bool landscape;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameLayoutTest : public HeadlessFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The window has to reach the base constructor, because SetUp() opens the session with it
    // before the test body runs.
    FrameLayoutTest() : HeadlessFixture(GetParam().window) {}
};

TEST_P(FrameLayoutTest, ButtonsSitAtTheEdgesAndTheLayerCancelsTheStretch) {
    const LayoutCase& c = GetParam();
    // These are assertions because the places computed below mean nothing if the window was
    // adapted differently.
    ASSERT_EQ(isPhone, c.phone);  // the window's adaptation
    ASSERT_FLOAT_EQ(phoneScale, c.scale);
    ASSERT_FLOAT_EQ(phonePosChange, c.posChange);
    engine::Director::instance().runScene(ProbeGame::createScene());
    host().stepFrame();
    auto* game = gametest::runningLayer<ProbeGame>(host());
    ASSERT_NE(game, nullptr);
    // The phone shift moves the buttons out along the long axis: apart in x in landscape, in y in portrait.
    const float shiftX = c.landscape ? c.posChange : 0.0F;
    const float shiftY = c.landscape ? 0.0F : c.posChange;
    // Portrait swaps the long axis, so top gains 256 and right loses 256. WidePhone gives left 55
    // - 128 = -73 and right 969 + 128 = 1097; TallPhone gives top 964 + 128 = 1092 and bottom 60 -
    // 128 = -68.
    const float top = (c.landscape ? 708.0F : 964.0F) + shiftY;
    const float bottom = 60.0F - shiftY;
    const float right = (c.landscape ? 969.0F : 713.0F) + shiftX;
    const float left = 55.0F - shiftX;
    EXPECT_EQ(game->home()->position(), (engine::Vec2{left, top}));
    EXPECT_EQ(game->hint()->position(), (engine::Vec2{right, top}));
    EXPECT_EQ(game->replay()->position(), (engine::Vec2{left, bottom}));
    EXPECT_EQ(game->next()->position(), (engine::Vec2{right, bottom}));
    // The long axis alone is scaled, and on phones alone; the other axis keeps 1.
    EXPECT_FLOAT_EQ(game->scaleX(), c.phone && c.landscape ? c.scale : 1.0F);
    EXPECT_FLOAT_EQ(game->scaleY(), c.phone && !c.landscape ? c.scale : 1.0F);
    // On a phone the left buttons land on the window's own edge band, not off screen.
    const engine::Vec2 homeOnScreen = gametest::worldPosition(*game->home());
    if (c.landscape) {
        // The layer scales about 512, so WidePhone's Home at -73 lands at 512 - 585 * 0.75 =
        // 73.25, inside the window.
        EXPECT_NEAR(homeOnScreen.x, 512.0F + (left - 512.0F) * game->scaleX(), 0.01F);
    } else {
        EXPECT_NEAR(homeOnScreen.y, 512.0F + (top - 512.0F) * game->scaleY(), 0.01F);
        // TallPhone's Home at 1092 lands at 512 + 580 * 0.75 = 947, and its upper edge at 947 + 48
        // * 0.75 = 983, below 1024.
        EXPECT_LT(homeOnScreen.y + 48.0F * game->scaleY(), 1024.0F) << "the Home button stays on screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameLayoutTest,
                         ::testing::Values(LayoutCase{"Tablet", {1024, 768}, false, 1.0F, 0.0F, true},
                                           LayoutCase{"WidePhone", {1920, 1080}, true, 0.75F, 128.0F, true},
                                           LayoutCase{"TallTablet", {768, 1024}, false, 1.0F, 0.0F, false},
                                           LayoutCase{"TallPhone", {1080, 1920}, true, 0.75F, 128.0F, false},
                                           LayoutCase{"Square", {900, 900}, false, 1.0F, 0.0F, false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

}  // namespace
