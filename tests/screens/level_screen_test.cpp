// The level map on the virtual clock: layout by picture widths, the first and later visits, taps versus
// scrolls, the listener delay, the plane's greeting, presses during a running fade, the back key and the phone and
// portrait layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/scroll_view.h"
#include "engine/view.h"
#include "screen_test_support.h"
#include "screens/LevelScreen.h"
#include "screens/ParentalControl.h"
#include "screens/SettingPopup.h"
#include "screens/SubLevelScreen.h"
#include "shell/settings.h"

namespace {

using screentest::countClass;
using screentest::findAll;
using screentest::findByFile;
using screentest::findClass;
using screentest::kFrame;
using screentest::worldCentre;
using screentest::worldPosition;

// Tolerance in design units for positions that pass through float arithmetic and node transforms.
constexpr float kPositionSlack = 0.01F;

// The helpers search below `screen`, so openMap has to run first. They look nodes up afresh on
// each call and hold no pointers of their own.
class LevelScreenTest : public screentest::ScreenTest {
protected:
    /// Builds and runs a level screen as if `level` had been opened last (0 = first visit).
    void openMap(int level, engine::Size window = {1024, 768}) {
        // Level and window are set before the scene is created, because the screen lays itself out
        // and picks its starting position while it is being built.
        whichLevel = level;
        useWindow(window);
        run(LevelScreen::createScene());
        screen = findClass<LevelScreen>(scene());
        // ASSERT_NE returns from the function without a value, so it needs a void function; the
        // screen is handed over through the member instead.
        ASSERT_NE(screen, nullptr);
    }
    engine::Node* levelSprite(int n) { return findByFile(screen, "Level_" + std::to_string(n) + ".png"); }
    engine::Node* plane() { return findByFile(screen, "LS_Plane.png"); }
    // The scroll view's moving node, reached as the plane's parent. Scrolling changes its
    // position, while the plane and the levels keep theirs inside it.
    engine::Node* container() { return plane()->parent(); }
    engine::Node* background() { return findByFile(screen, "Level_BG.jpg"); }
    engine::Node* settingsButton() { return findByFile(screen, "Button_Settings.png"); }
    // The plane's child that plays the greeting: running actions on it mean that it is waving.
    engine::Node* waver() { return plane()->childByTag(111); }
    /// Every effect and music call since the start.
    [[nodiscard]] std::size_t effectCount() const { return effectsStartingWith("").size(); }

    /// The map is centred on a node when its anchor sits at the design centre's x.
    static void expectCentred(engine::Node& node, float centreX = 512.0F) {
        EXPECT_NEAR(worldPosition(node).x, centreX, kPositionSlack);
    }

    // Points into the running scene without owning it.
    LevelScreen* screen = nullptr;
};

TEST_F(LevelScreenTest, LevelsAndRopesAreSpacedByUnscaledPictureWidths) {
    openMap(0);
    // The plane takes index 0, so level n sits at index n and its left neighbour at n - 1, with no
    // special case for level 1.
    std::vector<engine::Node*> items{plane()};
    for (int n = 1; n <= 13; ++n) {
        items.push_back(levelSprite(n));
        ASSERT_NE(items.back(), nullptr) << "level " << n;
    }
    EXPECT_EQ(plane()->position(), (engine::Vec2{512.0F, 384.0F}));
    for (int n = 1; n <= 13; ++n) {
        const engine::Node& previous = *items[static_cast<std::size_t>(n - 1)];
        const engine::Node& level = *items[static_cast<std::size_t>(n)];
        SCOPED_TRACE("level " + std::to_string(n));
        // The content size ignores the 0.75 scale. If the plane were 200 wide, level 1 would stand
        // at 512 + 200 + 30 = 742.
        EXPECT_FLOAT_EQ(level.position().x, previous.position().x + previous.contentSize().width + 30.0F);
        EXPECT_FLOAT_EQ(level.position().y, previous.position().y);
        EXPECT_FLOAT_EQ(level.scaleX(), 0.75F);
        EXPECT_EQ(level.localZOrder(), 1);
    }

    std::vector<engine::Node*> ropes =
        findAll(container(), [](const engine::Node& n) { return n.fileName().rfind("LevelRope_", 0) == 0; });
    // A rope leads from an item to the next one, so the plane and levels 1 to 12 have one and
    // level 13 has none.
    ASSERT_EQ(ropes.size(), 13U);
    for (std::size_t k = 0; k < ropes.size(); ++k) {
        const engine::Node& from = *items[k];
        SCOPED_TRACE("rope " + std::to_string(k));
        // Unlike the spacing, this uses the scaled width. A level 200 wide at x 742 gives 742 +
        // 100 * 0.75 - 30 = 787.
        const float x = from.position().x + from.contentSize().width * 0.5F * from.scaleX() - 30.0F;
        // The first rope, at the plane, is shifted by 10 to the left and down, and is tilted as
        // well, as checked after the loop.
        const engine::Vec2 expected =
            k == 0 ? engine::Vec2{x - 10.0F, from.position().y - 10.0F} : engine::Vec2{x, from.position().y};
        EXPECT_NEAR(ropes[k]->position().x, expected.x, kPositionSlack);
        EXPECT_NEAR(ropes[k]->position().y, expected.y, kPositionSlack);
        // With this anchor a rope's position is the middle of its left end, which is what the
        // expected x describes.
        EXPECT_EQ(ropes[k]->anchorPoint(), (engine::Vec2{0.0F, 0.5F}));
        // Ropes lie below the levels, which have z-order 1.
        EXPECT_EQ(ropes[k]->localZOrder(), -1);
        EXPECT_EQ(ropes[k]->fileName(), k % 2 == 0 ? "LevelRope_1.png" : "LevelRope_5.png");
    }
    EXPECT_FLOAT_EQ(ropes[0]->rotation(), -10.0F);

    // Past the last level there is room for 512, half the design width, so that level 13 can still
    // be scrolled to the centre.
    EXPECT_FLOAT_EQ(container()->contentSize().width, levelSprite(13)->position().x + 512.0F);
    EXPECT_FLOAT_EQ(container()->contentSize().height, 768.0F);
}

TEST_F(LevelScreenTest, ScrollViewIsDrawnAboveBackgroundAndButton) {
    openMap(0);
    const auto& children = screen->children();
    // The size is asserted first because the checks below index the list. Its order is the drawing
    // order, back to front.
    ASSERT_EQ(children.size(), 3U);
    EXPECT_EQ(children[0].get(), background());
    EXPECT_EQ(children[1].get(), settingsButton());
    auto* view = dynamic_cast<engine::ScrollView*>(children[2].get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->container(), container());
    EXPECT_EQ(view->direction(), engine::ScrollDirection::Horizontal);
    EXPECT_FALSE(view->isBounceable());
}

TEST_F(LevelScreenTest, FirstVisitGreetsThenScrollsToLevelOne) {
    // The scripted number counts from 0 and the sound files from 1, so 2 selects
    // Animation_Hello_3.mp3.
    engine::setRandomSource(engine::scriptedRandom({2}));
    openMap(0);
    expectCentred(*plane());
    // The background's opacity doubles as the input gate: 254 means closed and 255 open, a
    // difference too small to notice on screen.
    EXPECT_EQ(background()->opacity(), 254);

    advanceTo(0.33 + 2 * kFrame);
    EXPECT_EQ(background()->opacity(), 255);  // input gate open once the first fade ends

    advanceTo(1.0 + 2 * kFrame);
    const std::vector<double> hello = effectTimes("Animation_Hello_3.mp3");
    ASSERT_EQ(hello.size(), 1U);
    EXPECT_NEAR(hello[0], 1.0, 2 * kFrame);
    EXPECT_GT(waver()->numberOfRunningActions(), 0);

    // The greeting starts at 1.0 s and lasts 1.4 s, then the scroll takes 0.3 s. Hence the map has
    // not moved just before 2.4 s and has arrived shortly after 2.7 s.
    advanceTo(2.4 - 2 * kFrame);  // still waving, map still on the plane
    expectCentred(*plane());
    advanceTo(2.7 + 3 * kFrame);
    expectCentred(*levelSprite(1));
    // Once done, the waving child is back on its picture 0 and no action is left running on it.
    EXPECT_EQ(waver()->fileName(), "LS_Plane_Hello_0.png");
    EXPECT_EQ(waver()->numberOfRunningActions(), 0);
    EXPECT_EQ(effectsStartingWith("Animation_Hello_").size(), 1U);
}

/// A press that closes the gate just before the greeting ends: the greeting's scroll to level 1 must leave the
/// gate closed until the popup the press asked for has come and gone.
class LevelScreenGreetingPressTest : public LevelScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelScreenGreetingPressTest, GreetingEndKeepsAPressedGateClosed) {
    engine::setRandomSource(engine::scriptedRandom({0}));
    openMap(0);
    // The parameter is the number of frames left before the greeting ends, so the press and the
    // scroll's fade fall close together.
    advanceTo(2.4 - GetParam() * kFrame);  // the greeting ends at 2.4 s
    tapNode(*settingsButton());
    bool gateShown = false;
    // The gate is checked frame by frame, because an opening that lasts a single frame would be
    // missed by a check at the end. The limit of 3.5 s stops the loop if the popup fails to come.
    while (now() < 3.5 && !gateShown) {
        gateShown = countClass<ParentalControl>(screen) > 0;
        EXPECT_EQ(background()->opacity(), 254) << "open at " << now() << " before the parental gate came";
        advance(kFrame);
    }
    EXPECT_TRUE(gateShown);
    // Well beyond the 0.33 s of the scroll's fade, so a fade that was merely late would have
    // opened the gate by now.
    advance(1.0);
    EXPECT_EQ(background()->opacity(), 254) << "closed while the parental gate is up";
    // The press holds back the opening of the gate, not the scroll: the map still moves on to
    // level 1.
    expectCentred(*levelSprite(1));
}

INSTANTIATE_TEST_SUITE_P(FramesBeforeTheEnd, LevelScreenGreetingPressTest, ::testing::Values(1, 2, 4));

/// A level the map does not have: nothing scrolls, but the map still takes input.
class LevelScreenUnknownLevelTest : public LevelScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelScreenUnknownLevelTest, UnknownLevelStillOpensTheGate) {
    openMap(GetParam());
    // Read right after building, so both a jump at the start and a later scroll would show as a
    // difference.
    const float x = container()->position().x;
    advanceTo(0.33 + 2 * kFrame);
    EXPECT_EQ(background()->opacity(), 255);
    EXPECT_FLOAT_EQ(container()->position().x, x);
}

// One below the first visit's 0, one past the last level 13, and one far outside.
INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenUnknownLevelTest, ::testing::Values(-1, 14, 99));

class LevelScreenReturnTest : public LevelScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelScreenReturnTest, LaterVisitCentresTheLastLevelAtOnceWithoutGreeting) {
    openMap(GetParam());
    // No frame has run yet, so the map has to be placed while the screen is built rather than
    // scrolled there.
    expectCentred(*levelSprite(GetParam()));  // before the first frame
    // On a first visit the greeting and its scroll would be over by about 2.7 s, so 3 s is enough
    // to notice either.
    advance(3.0);
    expectCentred(*levelSprite(GetParam()));
    EXPECT_TRUE(effectsStartingWith("Animation_Hello_").empty());
    EXPECT_EQ(waver()->numberOfRunningActions(), 0);
    EXPECT_EQ(whichLevel, GetParam());
}

// The first, a middle and the last level; the two ends depend on the map having enough room on
// either side.
INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenReturnTest, ::testing::Values(1, 7, 13));

// A horizontal move in design units, negative to the left, and whether the touch should still
// count as a tap.
struct DragCase {
    float dx;
    bool opens;
};

/// Describes the case in test output, e.g. "moved -14, opens".
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << "moved " << c.dx << (c.opens ? ", opens" : ", stays");
}

class LevelScreenDragTest : public LevelScreenTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LevelScreenDragTest, OnlyATouchThatMovedLessThanFifteenOpensALevel) {
    // The map opens on level 4 and the touch goes to level 3, so whichLevel tells an accepted tap
    // (3) from a rejected one (4).
    openMap(4);
    advanceTo(1.5);
    const engine::Vec2 onLevel3 = worldCentre(*levelSprite(3));
    // Level 3 has to be on screen for the touch to hit it; the margin is 20 on both sides of the
    // 1024 wide design, hence 1004.
    ASSERT_GT(onLevel3.x, 20.0F);
    ASSERT_LT(onLevel3.x, 1004.0F);

    drag(onLevel3, GetParam().dx);
    if (GetParam().opens) {
        EXPECT_EQ(whichLevel, 3);
        EXPECT_EQ(effectTimes("TapItem.mp3").size(), 1U);
        EXPECT_EQ(effectTimes("Lang_1_LevelName_3.mp3").size(), 1U);
        // The tap closes the gate at once. Half a second later it is open again and level 3 is
        // centred.
        EXPECT_EQ(background()->opacity(), 254);
        advance(0.5);
        expectCentred(*levelSprite(3));
        EXPECT_EQ(background()->opacity(), 255);
    } else {
        EXPECT_EQ(whichLevel, 4);
        advance(0.5);
        EXPECT_EQ(effectCount(), 0U);
        EXPECT_EQ(countClass<SubLevelScreen>(screen), 0U);
    }
}

// 14 and 15 lie on either side of the limit and are tried in both directions, since the distance
// has to count without its sign; -40 is a plain scroll.
INSTANTIATE_TEST_SUITE_P(Distances, LevelScreenDragTest,
                         ::testing::Values(DragCase{0.0F, true}, DragCase{14.0F, true}, DragCase{-14.0F, true},
                                           DragCase{15.0F, false}, DragCase{-15.0F, false}, DragCase{-40.0F, false}),
                         [](const ::testing::TestParamInfo<DragCase>& param) {
                             const int dx = static_cast<int>(param.param.dx);
                             // Test names may not contain a minus sign, so the direction becomes a
                             // word: -14 turns into left_14.
                             return std::string(dx < 0 ? "left_" : "right_") + std::to_string(dx < 0 ? -dx : dx);
                         });

TEST_F(LevelScreenTest, LevelTapOpensTheChooserAfterItsNameIsSaid) {
    openMap(4);
    advanceTo(1.5);
    const double tapped = tapNode(*levelSprite(3));
    advanceTo(tapped + 0.31 - 3 * kFrame);
    EXPECT_EQ(countClass<SubLevelScreen>(screen), 0U);
    EXPECT_TRUE(effectTimes("PopupOpen.mp3").empty()) << "built at the tap, but not shown yet";
    advanceTo(tapped + 0.31 + 2 * kFrame);
    auto* chooser = findClass<SubLevelScreen>(screen);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->parent(), screen);
    EXPECT_EQ(chooser->localZOrder(), LevelScreen::kPopupZOrder);
    const std::vector<double> opened = effectTimes("PopupOpen.mp3");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_NEAR(opened[0], tapped + 0.31, 1.5 * kFrame) << "it sounds when it is shown";
    // The dimmer fades to 180 over 0.5 s: two frames in, it would be past 100 had the fade begun at the build.
    EXPECT_LT(chooser->children().front()->opacity(), 30) << "its fade starts when it is shown";
}

TEST_F(LevelScreenTest, TapsInTheFirstSecondDoNothing) {
    openMap(4);
    advanceTo(0.5);
    ASSERT_EQ(background()->opacity(), 255);  // the gate is open: only the missing listener stops the tap
    tapNode(*levelSprite(3));
    tapNode(*settingsButton());
    // Time for a delayed effect to show, since a level tap needs 0.31 s before its chooser
    // appears.
    advance(0.5);
    EXPECT_EQ(whichLevel, 4);
    EXPECT_EQ(effectCount(), 0U);
    EXPECT_EQ(countClass<ParentalControl>(screen), 0U);

    advanceTo(1.5);
    // The same tap on the same level now works, which shows that the earlier one failed because of
    // its timing and not its position.
    tapNode(*levelSprite(3));
    EXPECT_EQ(whichLevel, 3);
}

TEST_F(LevelScreenTest, PlaneTapWhileWavingGivesNoSecondGreeting) {
    engine::setRandomSource(engine::scriptedRandom({0}));
    openMap(0);
    // The greeting runs from 1.0 to 2.4 s and taps are accepted at 1.5 s, so this tap falls in the
    // middle of the waving.
    advanceTo(1.5);
    ASSERT_GT(waver()->numberOfRunningActions(), 0);
    tapNode(*plane());
    // The tap itself is accepted, with its sound and a closed gate; just the second greeting is
    // left out.
    EXPECT_EQ(effectTimes("TapItem.mp3").size(), 1U);
    EXPECT_EQ(background()->opacity(), 254);
    advance(0.35);
    EXPECT_EQ(background()->opacity(), 255);  // open again while the mascot still waves
    expectCentred(*plane());
    // The first greeting keeps its schedule: the tap neither restarts it nor cancels the scroll to
    // level 1 at its end.
    advanceTo(2.7 + 3 * kFrame);
    expectCentred(*levelSprite(1));
    EXPECT_EQ(effectsStartingWith("Animation_Hello_"), std::vector<std::string>{"Animation_Hello_1.mp3"});
}

TEST_F(LevelScreenTest, PlaneTapGreetsAndScrollsToThePlaneThenBackToLevelOne) {
    engine::setRandomSource(engine::scriptedRandom({1}));
    // Opening on level 1 avoids the first visit's greeting, so the greeting heard below comes from
    // the tap, and it leaves the neighbouring plane within reach.
    openMap(1);
    advanceTo(1.5);
    const engine::Vec2 onPlane = worldCentre(*plane());
    ASSERT_GT(onPlane.x, 0.0F);
    tapNode(*plane());
    advance(2 * kFrame);
    EXPECT_EQ(effectsStartingWith("Animation_Hello_"), std::vector<std::string>{"Animation_Hello_2.mp3"});
    EXPECT_EQ(whichLevel, 1);
    advance(0.35);
    expectCentred(*plane());
    // 1.4 s of greeting plus the 0.3 s scroll back; the frames already spent above give the slack.
    advance(1.4 + 0.3);
    expectCentred(*levelSprite(1));
}

TEST_F(LevelScreenTest, BackKeyDoesNothing) {
    openMap(4);
    advanceTo(1.5);
    // Counts all audio calls rather than named sounds, so a change to the music would be noticed
    // too.
    const std::size_t calls = audioCallCount();
    host().backKey();
    advance(1.0);
    EXPECT_EQ(audioCallCount(), calls);
    EXPECT_EQ(findClass<LevelScreen>(scene()), screen);
    EXPECT_EQ(screen->children().size(), 3U);  // no popup
    EXPECT_EQ(background()->opacity(), 255);
    expectCentred(*levelSprite(4));
}

/// A fade of the background to full opacity that is still running when the gate is closed: it must not open the
/// gate again before the popup the press asked for is shown, or a second press opens a second popup on top.
struct RunningFadeCase {
    const char* name;
    /// True: the fade is the one closeAnyPopup starts when the chooser closes (it runs for 1.0 s from 255).
    /// False: the fade of the greeting's scroll to level 1 on a first visit (0.33 s from 255, from 2.4 s).
    bool afterChooser;
    /// True: the press is on the settings button (a parental gate follows); false: on level 3 (a chooser).
    bool settingsPress;
};

/// Names the case in test output.
void PrintTo(const RunningFadeCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelScreenRunningFadeTest : public LevelScreenTest, public ::testing::WithParamInterface<RunningFadeCase> {
protected:
    void press() { tapNode(GetParam().settingsPress ? *settingsButton() : *levelSprite(3)); }
    // Counts popups of the kind this case's press asks for, so a second press that got through
    // would give 2.
    [[nodiscard]] std::size_t popups() const {
        return GetParam().settingsPress ? countClass<ParentalControl>(screen) : countClass<SubLevelScreen>(screen);
    }
};

TEST_P(LevelScreenRunningFadeTest, APressDuringARunningFadeKeepsTheGateClosed) {
    const RunningFadeCase& c = GetParam();
    if (c.afterChooser) {
        openMap(4);
        advanceTo(1.5);
        tapNode(*levelSprite(4));
        // 0.31 s until the chooser appears and 0.6 s until its opening fades are over; before that
        // it would ignore the back key.
        advance(0.31 + 0.6);  // the chooser is open and takes input
        ASSERT_EQ(countClass<SubLevelScreen>(screen), 1U);
        host().backKey();
        advance(0.5 + 3 * kFrame);  // the chooser is gone; closeAnyPopup's fade runs for another 0.5 s
        ASSERT_EQ(countClass<SubLevelScreen>(screen), 0U);
    } else {
        engine::setRandomSource(engine::scriptedRandom({0}));
        openMap(0);
        advanceTo(2.4 + 3 * kFrame);  // the greeting ends: the scroll to level 1 and its fade run
    }
    ASSERT_EQ(background()->opacity(), 255);
    // The fade runs from 255 to 255 and cannot be seen in the opacity, so the running action is
    // the evidence that the case is set up as intended.
    ASSERT_GT(background()->numberOfRunningActions(), 0) << "a fade to full opacity is still running";

    press();
    // Two frames give a fade that had not been stopped the chance to write 255 over the 254 set by
    // the press.
    advance(2 * kFrame);
    EXPECT_EQ(background()->opacity(), 254) << "the press closed the gate";
    press();  // a second press while the first one's popup is on its way
    advance(1.0);
    EXPECT_EQ(popups(), 1U) << "one press, one popup";
}

INSTANTIATE_TEST_SUITE_P(Presses, LevelScreenRunningFadeTest,
                         ::testing::Values(RunningFadeCase{"settings_after_chooser", true, true},
                                           RunningFadeCase{"level_after_chooser", true, false},
                                           RunningFadeCase{"level_during_greeting_scroll", false, false},
                                           RunningFadeCase{"settings_during_greeting_scroll", false, true}),
                         [](const ::testing::TestParamInfo<RunningFadeCase>& param) {
                             return std::string(param.param.name);
                         });

// The inputs are the window, the phone flag, the scale and the position change; the remaining
// fields are the layout expected from them.
struct LayoutCase {
    const char* name;
    engine::Size window;
    bool phone;
    float scale;
    // Moves the settings button along the longer side: in phone landscape its x is 969 + 128 =
    // 1097, while y stays at 713.
    float posChange;
    // The phone scale applies to the longer side alone: x in landscape, y in portrait.
    engine::Vec2 layerScale;
    engine::Vec2 settingsButton;
    // Centres a view wider than the design area: (1024 - 1440) / 2 = -208 in landscape and (768 -
    // 1184) / 2 = -208 in portrait.
    float viewX;
    engine::Size viewSize;
    // Half the design width: 512 in landscape and 384 in portrait, whatever the window's size in
    // pixels.
    float centreX;
};

/// Names the case in test output.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelScreenLayoutTest : public LevelScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LevelScreenLayoutTest, ScreenFitsTheWindowAndLevelTapsStillLand) {
    const LayoutCase& c = GetParam();
    openMap(4, c.window);
    EXPECT_EQ(isPhone, c.phone);  // the window's adaptation
    EXPECT_FLOAT_EQ(phoneScale, c.scale);
    EXPECT_FLOAT_EQ(phonePosChange, c.posChange);

    EXPECT_FLOAT_EQ(screen->scaleX(), c.layerScale.x);
    EXPECT_FLOAT_EQ(screen->scaleY(), c.layerScale.y);
    EXPECT_FLOAT_EQ(settingsButton()->position().x, c.settingsButton.x);
    EXPECT_FLOAT_EQ(settingsButton()->position().y, c.settingsButton.y);
    auto* view = findClass<engine::ScrollView>(screen);
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->position().x, c.viewX);
    EXPECT_FLOAT_EQ(view->viewSize().width, c.viewSize.width);
    EXPECT_FLOAT_EQ(view->viewSize().height, c.viewSize.height);
    expectCentred(*levelSprite(4), c.centreX);

    // The settings button stays inside the design area.
    const engine::Rect button = screentest::worldBox(*settingsButton());
    const engine::Size design = engine::Director::instance().winSize();
    EXPECT_GE(button.minX(), 0.0F);
    EXPECT_LE(button.maxX(), design.width);
    EXPECT_LE(button.maxY(), design.height);

    advanceTo(1.5);
    tapNode(*levelSprite(3));
    EXPECT_EQ(whichLevel, 3);
    advance(0.5);
    expectCentred(*levelSprite(3), c.centreX);
}

// Both window shapes appear with and without the phone layout, so a swap of the axes shows up in
// either group.
INSTANTIATE_TEST_SUITE_P(Windows, LevelScreenLayoutTest,
                         ::testing::Values(LayoutCase{"tablet_landscape",
                                                      {1024, 768},
                                                      false,
                                                      1.0F,
                                                      0.0F,
                                                      {1.0F, 1.0F},
                                                      {969.0F, 713.0F},
                                                      0.0F,
                                                      {1024.0F, 768.0F},
                                                      512.0F},
                                           LayoutCase{"tablet_portrait",
                                                      {768, 1024},
                                                      false,
                                                      1.0F,
                                                      0.0F,
                                                      {1.0F, 1.0F},
                                                      {713.0F, 969.0F},
                                                      0.0F,
                                                      {768.0F, 1024.0F},
                                                      384.0F},
                                           LayoutCase{"phone_landscape",
                                                      {1920, 1080},
                                                      true,
                                                      0.75F,
                                                      128.0F,
                                                      {0.75F, 1.0F},
                                                      {1097.0F, 713.0F},
                                                      -208.0F,
                                                      {1440.0F, 768.0F},
                                                      512.0F},
                                           LayoutCase{"phone_portrait",
                                                      {1080, 1920},
                                                      true,
                                                      0.75F,
                                                      128.0F,
                                                      {1.0F, 0.75F},
                                                      {713.0F, 1097.0F},
                                                      -208.0F,
                                                      {1184.0F, 1024.0F},
                                                      384.0F}),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

// --- The wheel, a sideways swipe and the arrow keys move the map as a drag of the same length would --------------

/// A scroll given to the map: window pixels from a wheel or swipe, or design units from the arrow keys.
struct ScrollCase {
    const char* name;
    engine::Size window;
    engine::Vec2 amount;
    bool inPixels;
    /// How far the map's strip moves, in its own units: the same way as a finger dragged that far.
    float expectedShift;
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelScreenScrollTest : public LevelScreenTest, public ::testing::WithParamInterface<ScrollCase> {
protected:
    void scroll(engine::Vec2 amount, bool inPixels) {
        if (inPixels) {
            host().scrollPixels(amount.x, amount.y);
        } else {
            engine::Director::instance().view()->scrollDesign(amount);
        }
        host().stepFrame();
    }
};

TEST_P(LevelScreenScrollTest, MovesTheMapAsADragOfTheSameLength) {
    const ScrollCase& c = GetParam();
    openMap(7, c.window);
    advanceTo(1.5);  // input open
    const float before = container()->position().x;
    scroll(c.amount, c.inPixels);
    EXPECT_NEAR(container()->position().x - before, c.expectedShift, 0.01F);
    EXPECT_EQ(container()->position().y, 0.0F);
}

// On the phone 1920 x 1080 a window pixel is 1024 / 1920 design units, and the map's layer is shrunk by 0.75
// across, so a finger moving one pixel moves the strip by (1024 / 1920) / 0.75 of its units.
constexpr float kPhoneStripUnitsPerPixel = 1024.0F / 1920.0F / 0.75F;

INSTANTIATE_TEST_SUITE_P(
    Scrolls, LevelScreenScrollTest,
    ::testing::Values(
        ScrollCase{"wheel_towards_the_player_moves_on", {1024, 768}, {0.0F, 100.0F}, true, -100.0F},
        ScrollCase{"wheel_away_goes_back", {1024, 768}, {0.0F, -100.0F}, true, 100.0F},
        ScrollCase{"sideways_swipe_right", {1024, 768}, {60.0F, 5.0F}, true, -60.0F},
        ScrollCase{"sideways_swipe_left_portrait", {768, 1024}, {-40.0F, 0.0F}, true, 40.0F},
        ScrollCase{"wheel_on_a_phone", {1920, 1080}, {0.0F, 100.0F}, true, -100.0F * kPhoneStripUnitsPerPixel},
        ScrollCase{"right_arrow", {1024, 768}, {engine::kArrowKeyScroll, 0.0F}, false, -engine::kArrowKeyScroll},
        ScrollCase{"left_arrow_on_a_phone",
                   {1920, 1080},
                   {-engine::kArrowKeyScroll, 0.0F},
                   false,
                   engine::kArrowKeyScroll / 0.75F}),
    [](const ::testing::TestParamInfo<ScrollCase>& param) { return std::string(param.param.name); });

TEST_F(LevelScreenScrollTest, NoScrollBeforeTheInputOpensNorUnderAPopup) {
    openMap(7);
    advanceTo(0.5);  // no listeners yet
    const float start = container()->position().x;
    scroll({0.0F, 100.0F}, true);
    EXPECT_EQ(container()->position().x, start);

    advanceTo(1.5);
    tapNode(*levelSprite(7));  // the chooser opens over the map
    advance(1.0);
    ASSERT_EQ(countClass<SubLevelScreen>(scene()), 1U);
    const float underPopup = container()->position().x;
    scroll({0.0F, 100.0F}, true);
    scroll({engine::kArrowKeyScroll, 0.0F}, false);
    EXPECT_EQ(container()->position().x, underPopup);
}

TEST_F(LevelScreenScrollTest, StopsAtTheEndsOfTheMap) {
    openMap(12);
    advanceTo(1.5);
    auto* view = findClass<engine::ScrollView>(screen);
    ASSERT_NE(view, nullptr);
    scroll({0.0F, 100000.0F}, true);
    EXPECT_FLOAT_EQ(container()->position().x, view->minContainerOffset().x);
    scroll({0.0F, -100000.0F}, true);
    EXPECT_FLOAT_EQ(container()->position().x, view->maxContainerOffset().x);
}
