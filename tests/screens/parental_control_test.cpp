// The parental gate on the virtual clock, opened from the level map's settings button: the question, answers
// read in tap order, one try per opening, dismissal, the opening delay and the hand-off to the settings popup.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "screen_test_support.h"
#include "screens/LevelScreen.h"
#include "screens/ParentalControl.h"
#include "screens/SettingPopup.h"
#include "shell/settings.h"

namespace {

using screentest::countClass;
using screentest::findAll;
using screentest::findByFile;
using screentest::findClass;
using screentest::kFrame;
using screentest::worldBox;
using screentest::worldCentre;

// Shared state for the gate tests. A test calls openGate() first, which fills map, gate and
// shownAt; then waitUntilOpen(), which counts from shownAt; only then do taps on the gate have an
// effect.
class ParentalControlTest : public screentest::ScreenTest {
protected:
    /// Opens the map on level 4 (no greeting, so the gate's two numbers are the first random draws), presses
    /// the settings button and waits until the gate is shown. `randoms` scripts the gate's two draws.
    void openGate(std::vector<std::uint32_t> randoms, engine::Size window = {1024, 768}) {
        // Installed before the scene is built, so that the gate's draws come from this script. The
        // expected questions in this suite fit (draw % 4 + 1) * 10: draws 1 and 2 ask "20 + 30",
        // draws 0 and 1 ask "10 + 20".
        engine::setRandomSource(engine::scriptedRandom(std::move(randoms)));
        whichLevel = 4;
        useWindow(window);
        run(LevelScreen::createScene());
        map = findClass<LevelScreen>(scene());
        ASSERT_NE(map, nullptr);
        advanceTo(1.5);
        tapNode(*findByFile(map, "Button_Settings.png"));
        // The background's opacity doubles as the map's input flag: 254 while the map takes no
        // input, 255 once it does again. Later tests read the flag the same way.
        ASSERT_EQ(mapBackground()->opacity(), 254);
        ASSERT_EQ(mapBackground()->tag(), 1);
        // Steps one frame at a time so that shownAt is the time of the very frame in which the
        // gate appeared. The limit of 60 frames ends the wait if it never does. The search runs
        // only while gate is null, so a second opening has to look the gate up itself.
        for (int frames = 0; frames < 60 && gate == nullptr; ++frames) {
            host().stepFrame();
            gate = findClass<ParentalControl>(map);
        }
        ASSERT_NE(gate, nullptr);
        shownAt = now();
    }
    /// Waits until the close button has faded in and the gate takes input.
    void waitUntilOpen() { advanceTo(shownAt + 0.55 + 2 * kFrame); }

    engine::Node* mapBackground() { return findByFile(map, "Level_BG.jpg"); }
    engine::Node* closeButton() { return findByFile(gate, "Button_Close.png"); }
    engine::Node* panel() { return findByFile(gate, "ParentalControl.png"); }
    engine::Node* question() {
        // A label whose parent was made from an image file is skipped, such as one lying on a
        // button. The first label that remains is taken as the question; with none the result is
        // null.
        std::vector<engine::Node*> labels = findAll(gate, [](const engine::Node& n) {
            return n.kind() == "Label" && n.parent() != nullptr && n.parent()->fileName().empty();
        });
        return labels.empty() ? nullptr : labels.front();
    }
    engine::Node* digitButton(int digit) {
        std::vector<engine::Node*> buttons = findAll(gate, [digit](const engine::Node& n) {
            return n.fileName() == "ParentalControlBtn.png" && n.tag() == digit;
        });
        // A digit that is missing or present twice gives null, so tapDigit() reports it instead of
        // tapping an arbitrary match.
        return buttons.size() == 1 ? buttons.front() : nullptr;
    }
    /// Taps a digit button; returns the time the tap was handled.
    double tapDigit(int digit) {
        engine::Node* button = digitButton(digit);
        EXPECT_NE(button, nullptr) << "digit " << digit;
        // With no button the failure is already recorded; the current time is returned so that
        // callers can go on computing deadlines from it.
        return button == nullptr ? now() : tapNode(*button);
    }
    /// A world point outside the panel and every button of the gate.
    engine::Vec2 pointOutside() {
        // Near the top left corner of the 1024 x 768 landscape design, 4 units in from the left
        // and 768 - 764 = 4 below the top. The tests that use it all open the gate in the default
        // window.
        const engine::Vec2 p{4.0F, 764.0F};
        EXPECT_FALSE(worldBox(*panel()).containsPoint(p));
        EXPECT_FALSE(worldBox(*closeButton()).containsPoint(p));
        // A digit under this point would turn the outside tap into part of an answer, so all ten
        // buttons are ruled out.
        for (int d = 0; d < 10; ++d) {
            EXPECT_FALSE(worldBox(*digitButton(d)).containsPoint(p));
        }
        return p;
    }
    [[nodiscard]] std::vector<std::string> answerLogLines() const {
        std::vector<std::string> lines;
        for (const screentest::LogLine& l : logLines) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: a message with "ANS " further in is not collected.
            if (l.message.rfind("ANS ", 0) == 0) {
                EXPECT_EQ(l.priority, engine::LogPriority::Debug);
                lines.push_back(l.message);
            }
        }
        return lines;
    }
    /// True once the gate is no longer a child of the map.
    bool gateRemoved() { return countClass<ParentalControl>(map) == 0; }

    LevelScreen* map = nullptr;
    // Found by search and not owned here. Once gateRemoved() is true the tests ask only the map,
    // until gate has been looked up again.
    ParentalControl* gate = nullptr;
    // Zero point for the opening delays, in virtual seconds. It has to be set again for each new
    // opening.
    double shownAt = 0.0;
};

TEST_F(ParentalControlTest, OpensWithTheConventionsOfAPopup) {
    openGate({1, 2});
    EXPECT_EQ(gate->parent(), map);
    EXPECT_EQ(gate->localZOrder(), LevelScreen::kPopupZOrder);
    // The one tap sound so far is the settings button's own press.
    EXPECT_EQ(effectTimes("TapButton.mp3").size(), 1U);
    EXPECT_EQ(effectTimes("PopupOpen.mp3").size(), 1U);
    EXPECT_FALSE(isParentalControlPermitted);
    std::vector<engine::Node*> dimmers = findAll(gate, [](const engine::Node& n) { return n.kind() == "ColorLayer"; });
    ASSERT_EQ(dimmers.size(), 1U);
    EXPECT_FLOAT_EQ(dimmers[0]->scaleX(), 3.0F);
    EXPECT_FLOAT_EQ(dimmers[0]->scaleY(), 3.0F);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->text(), "20 + 30 =");
    // 512 is half the design width of 1024, so adding half the panel's width puts the button's
    // centre on the right edge of a centred panel. Its right half therefore sticks out, which a
    // later test relies on.
    EXPECT_EQ(closeButton()->position(), (engine::Vec2{512.0F + panel()->contentSize().width * 0.5F, 694.0F}));

    // Looks in between two moments: by 0.5 s the dimmer and the panel have finished fading in,
    // while the close button needs until 0.55 s. The two extra frames absorb rounding to whole
    // frames.
    advanceTo(shownAt + 0.5 + 2 * kFrame);
    EXPECT_EQ(dimmers[0]->opacity(), 180);
    EXPECT_EQ(panel()->opacity(), 255);
    EXPECT_LT(closeButton()->opacity(), 255);  // input still closed
    waitUntilOpen();
    EXPECT_EQ(closeButton()->opacity(), 255);
}

// One scripted question and the two digits tapped in reply. The digits are named by the place they
// take when read in tap order: tapping 0 and then 5 is tens 0, units 5, which is the answer 5.
struct AnswerCase {
    const char* name;
    std::vector<std::uint32_t> randoms;
    const char* question;
    int tens;
    int units;
    bool passes;
};

/// Names the case in test output.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class ParentalControlAnswerTest : public ParentalControlTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ParentalControlAnswerTest, TwoDigitsAreReadInTapOrderAndOnlyTheSumPasses) {
    const AnswerCase& c = GetParam();
    openGate(c.randoms);
    EXPECT_EQ(question()->text(), std::string(c.question) + " =");
    waitUntilOpen();

    tapDigit(c.tens);
    // The first digit only extends the text; the close button at full opacity shows that the gate
    // still takes input.
    EXPECT_EQ(question()->text(), std::string(c.question) + " = " + std::to_string(c.tens));
    EXPECT_EQ(closeButton()->opacity(), 255);
    const double answered = tapDigit(c.units);
    EXPECT_EQ(question()->text(), std::string(c.question) + " = " + std::to_string(c.tens) + std::to_string(c.units));
    // As with the map's background, 254 marks closed input. It is checked straight after the
    // second tap, because one answer is all an opening allows.
    EXPECT_EQ(closeButton()->opacity(), 254);  // nothing more can be tapped
    // The log holds the number, the label holds the digits: 0 then 5 shows "05" but logs "ANS 5".
    EXPECT_EQ(answerLogLines(), std::vector<std::string>{"ANS " + std::to_string(c.tens * 10 + c.units)});
    // The flag is already set when the second digit has been handled, half a second before the
    // level screen reads it.
    EXPECT_EQ(isParentalControlPermitted, c.passes);

    host().backKey();  // input is closed: no second close
    tapNode(*closeButton());
    // Brackets the hand-off at 0.5 s after the answer: no settings popup two frames before, and
    // two frames after it there is one only for a right answer. Times count from the second digit,
    // so the ignored taps in between do not shift them.
    advanceTo(answered + 0.5 - 2 * kFrame);
    EXPECT_EQ(countClass<SettingPopup>(map), 0U);
    advanceTo(answered + 0.5 + 2 * kFrame);
    EXPECT_FALSE(isParentalControlPermitted);  // read and cleared by the level screen
    EXPECT_EQ(countClass<SettingPopup>(map), c.passes ? 1U : 0U);

    advanceTo(answered + 1.0 + 3 * kFrame);
    EXPECT_TRUE(gateRemoved());
    // A single closing sound shows that neither the back key nor the tap on the close button
    // started another close.
    EXPECT_EQ(effectTimes("PopupClose.mp3").size(), 1U);
    advanceTo(answered + 2.0);
    // Passed: the settings popup keeps the map's input closed. Failed: the map opens 1.0 s after the close.
    EXPECT_EQ(mapBackground()->opacity(), c.passes ? 254 : 255);
}

// The last two cases cover draws beyond 3: 7 % 4 = 3 asks for 40, and 4294967292 is a multiple of
// 4, so it asks for 10 just as 4 does. In reversed_05 the right digits come in the wrong order and
// give 5, not 50.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParentalControlAnswerTest,
    ::testing::Values(AnswerCase{"right_50", {1, 2}, "20 + 30", 5, 0, true},
                      AnswerCase{"reversed_05", {1, 2}, "20 + 30", 0, 5, false},
                      AnswerCase{"wrong_60", {1, 2}, "20 + 30", 6, 0, false},
                      AnswerCase{"right_80", {3, 7}, "40 + 40", 8, 0, true},
                      AnswerCase{"right_20_from_wrapped_draws", {4, 4294967292U}, "10 + 10", 2, 0, true}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// The shifts are how far the digit buttons move from their landscape positions, so the landscape
// case has zero for both.
struct OrientationCase {
    const char* name;
    engine::Size window;
    float digitShiftX;
    float digitShiftY;
};

/// Names the case in test output.
void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class ParentalControlOrientationTest : public ParentalControlTest,
                                       public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(ParentalControlOrientationTest, EveryDigitIsOnScreenAndTheRightAnswerPasses) {
    const OrientationCase& c = GetParam();
    openGate({1, 2}, c.window);
    // In portrait digit 1 is expected at 189.44 - 128 = 61.44 and 268.29 + 128 = 396.29. The shift
    // is half the difference of the window's sides, (1024 - 768) / 2 = 128. Without it digit 0's x
    // of 836.6 would exceed the portrait width of 768.
    EXPECT_EQ(digitButton(1)->position(), (engine::Vec2{189.44F + c.digitShiftX, 268.29F + c.digitShiftY}));
    EXPECT_EQ(digitButton(0)->position(), (engine::Vec2{836.6F + c.digitShiftX, 121.86F + c.digitShiftY}));
    // Read after the gate has opened, so it is the design size for the orientation under test.
    const engine::Size design = engine::Director::instance().winSize();
    for (int d = 0; d < 10; ++d) {
        const engine::Vec2 centre = worldCentre(*digitButton(d));
        EXPECT_GT(centre.x, 0.0F) << "digit " << d;
        EXPECT_LT(centre.x, design.width) << "digit " << d;
    }
    waitUntilOpen();
    tapDigit(5);
    tapDigit(0);
    EXPECT_TRUE(isParentalControlPermitted);
    advance(0.5 + 2 * kFrame);
    EXPECT_EQ(countClass<SettingPopup>(map), 1U);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ParentalControlOrientationTest,
                         ::testing::Values(OrientationCase{"landscape", {1024, 768}, 0.0F, 0.0F},
                                           OrientationCase{"portrait", {768, 1024}, -128.0F, 128.0F}),
                         [](const ::testing::TestParamInfo<OrientationCase>& param) {
                             return std::string(param.param.name);
                         });

// Half an answer counts as none: leaving after one digit writes no answer to the log and grants
// nothing.
TEST_F(ParentalControlTest, OneDigitThenATapOutsideClosesWithoutPermission) {
    openGate({0, 1});  // 10 + 20
    waitUntilOpen();
    tapDigit(3);
    EXPECT_EQ(question()->text(), "10 + 20 = 3");
    const double closed = tapAt(pointOutside());
    EXPECT_EQ(closeButton()->opacity(), 254);
    EXPECT_FALSE(isParentalControlPermitted);
    EXPECT_TRUE(answerLogLines().empty());

    // Two separate delays are told apart here. The gate is gone 0.5 s after the tap, but the map
    // takes input only after 1.0 s, so in between there is no gate and the background still reads
    // 254.
    advanceTo(closed + 0.5 + 2 * kFrame);
    EXPECT_TRUE(gateRemoved());
    EXPECT_EQ(effectTimes("PopupClose.mp3").size(), 1U);
    EXPECT_EQ(countClass<SettingPopup>(map), 0U);
    EXPECT_EQ(mapBackground()->opacity(), 254);
    advanceTo(closed + 1.0 + 2 * kFrame);
    EXPECT_EQ(mapBackground()->opacity(), 255);
}

TEST_F(ParentalControlTest, InputDuringTheFirstMomentsDoesNothingButIsSwallowed) {
    openGate({1, 2});
    const engine::Vec2 level3 = worldCentre(*findByFile(map, "Level_3.png"));
    // 0.2 s is well inside the 0.55 s opening delay. Each kind of input is tried once: a digit,
    // the back key, a tap outside, a level button behind the gate and the close button.
    advanceTo(shownAt + 0.2);
    tapDigit(5);
    host().backKey();
    tapAt(pointOutside());
    tapAt(level3);
    tapNode(*closeButton());
    advanceTo(shownAt + 0.5);
    EXPECT_EQ(question()->text(), "20 + 30 =");
    // The tap over level 3 would have changed this if it had reached the map.
    EXPECT_EQ(whichLevel, 4);
    EXPECT_EQ(effectTimes("TapButton.mp3").size(), 1U);  // only the settings press
    EXPECT_EQ(effectTimes("TapItem.mp3").size(), 0U);

    // Long after input has opened the gate is still there, so the early back key and close taps
    // were dropped and not saved up for later.
    advanceTo(shownAt + 2.0);
    EXPECT_FALSE(gateRemoved());
    host().backKey();  // now open: the back key closes it
    // Lets the back key be handled in a frame of its own before the 0.5 s until removal is
    // measured.
    host().stepFrame();
    advance(0.5 + 2 * kFrame);
    EXPECT_TRUE(gateRemoved());
    EXPECT_EQ(countClass<SettingPopup>(map), 0U);
}

TEST_F(ParentalControlTest, TouchesOverTheGateNeverReachTheMap) {
    openGate({1, 2});
    waitUntilOpen();
    engine::Node* container = findByFile(map, "LS_Plane.png")->parent();
    const engine::Vec2 before = container->position();
    // A drag that starts on the panel (off every button) must not scroll the map behind.
    const engine::Rect board = worldBox(*panel());
    // Four units below the middle of the panel's top edge, which is on the panel but clear of the
    // close button in the corner.
    engine::Vec2 start{board.midX(), board.maxY() - 4.0F};
    ASSERT_FALSE(worldBox(*closeButton()).containsPoint(start));
    drag(start, -120.0F);
    // Gives a scroll that had started by mistake time to show before the position is compared.
    advance(0.5);
    EXPECT_EQ(container->position(), before);
    EXPECT_FALSE(gateRemoved());
    EXPECT_EQ(whichLevel, 4);
}

TEST_F(ParentalControlTest, CloseButtonClosesOnceAfterItsPressEvenBeyondThePanelEdge) {
    openGate({1, 2});
    waitUntilOpen();
    // The close button's right half reaches beyond the panel: it still counts as the close button.
    const engine::Rect button = worldBox(*closeButton());
    // One unit inside the button's right edge. The assertion that follows makes sure this point
    // really is off the panel; otherwise the test would prove nothing about the overhang.
    const engine::Vec2 beyondPanel{button.maxX() - 1.0F, button.midY()};
    ASSERT_FALSE(worldBox(*panel()).containsPoint(beyondPanel));
    const double pressed = tapAt(beyondPanel);
    // One sound for the settings button and one for this press, so the tap was taken as the close
    // button and not as a tap outside.
    EXPECT_EQ(effectTimes("TapButton.mp3").size(), 2U);

    // Everything else during the press is ignored.
    tapAt(pointOutside());
    host().backKey();
    advance(0.1);
    tapDigit(5);
    advanceTo(pressed + 0.4 - 2 * kFrame);
    EXPECT_EQ(mapBackground()->opacity(), 254);
    EXPECT_EQ(question()->text(), "20 + 30 =");

    // The times add up to 0.4 + 0.5 = 0.9 s after the press. Three frames of slack on either side
    // pin the removal to that moment.
    advanceTo(pressed + 0.9 - 3 * kFrame);  // closes at the end of the 0.4 s press, removed 0.5 s later
    EXPECT_FALSE(gateRemoved());
    advanceTo(pressed + 0.9 + 3 * kFrame);
    EXPECT_TRUE(gateRemoved());
    advanceTo(pressed + 3.0);
    EXPECT_EQ(effectTimes("PopupClose.mp3").size(), 1U);
    EXPECT_EQ(mapBackground()->opacity(), 255);
    EXPECT_EQ(countClass<SettingPopup>(map), 0U);
}

TEST_F(ParentalControlTest, EveryOpeningAsksAgainAndAllowsOneTry) {
    // Each opening takes two draws, so four numbers script two questions.
    openGate({1, 2, 3, 0});  // 20 + 30, then 40 + 10
    waitUntilOpen();
    tapDigit(4);
    tapDigit(0);
    // Past the 1.0 s after which the map takes input again; before that the settings button could
    // not be pressed a second time.
    advanceTo(now() + 2.0);
    ASSERT_TRUE(gateRemoved());
    ASSERT_EQ(mapBackground()->opacity(), 255);

    tapNode(*findByFile(map, "Button_Settings.png"));
    advance(0.4 + 2 * kFrame);
    // openGate() would build a new map, and its search is skipped while gate is set, so the second
    // gate is looked up by hand.
    gate = findClass<ParentalControl>(map);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(question()->text(), "40 + 10 =");
    // Without this waitUntilOpen() would count from the first opening, a time already past, and
    // the digits would come too early.
    shownAt = now();
    waitUntilOpen();
    tapDigit(5);
    tapDigit(0);
    EXPECT_TRUE(isParentalControlPermitted);
    advance(0.5 + 2 * kFrame);
    EXPECT_EQ(countClass<SettingPopup>(map), 1U);
    // The log runs through both openings, so the wrong 40 and the right 50 appear in the order
    // they were given.
    EXPECT_EQ(answerLogLines(), (std::vector<std::string>{"ANS 40", "ANS 50"}));
}

/// How the gate is left (its question is 20 + 30).
enum class Leaving { RightAnswer, WrongAnswer, TapOutside, CloseButton, BackKey };

/// How the gate is left, and what its hand-back to the map must say.
struct HandBackCase {
    const char* name;
    Leaving leaving;
    bool passed;
};

/// Names the case in test output.
void PrintTo(const HandBackCase& c, std::ostream* os) {
    *os << c.name;
}

class ParentalControlHandBackTest : public ParentalControlTest, public ::testing::WithParamInterface<HandBackCase> {
protected:
    // Leaves the gate in exactly one way. Call it after waitUntilOpen(), since earlier input is
    // swallowed and the gate would stay.
    void leave(Leaving leaving) {
        switch (leaving) {
            case Leaving::RightAnswer:
                tapDigit(5);
                tapDigit(0);
                break;
            case Leaving::WrongAnswer:
                tapDigit(0);
                tapDigit(5);
                break;
            case Leaving::TapOutside:
                tapAt(pointOutside());
                break;
            case Leaving::CloseButton:
                tapNode(*closeButton());
                break;
            case Leaving::BackKey:
                host().backKey();
                break;
        }
    }
};

TEST_P(ParentalControlHandBackTest, TheHandBackSaysOnceWhetherTheAnswerWasRight) {
    const HandBackCase& c = GetParam();
    openGate({1, 2});
    std::vector<bool> reports;
    // Puts a recorder in front of the map's own callback. The capture copies the old onClosed
    // before the assignment replaces it, and calling toMap keeps the map reacting as usual.
    // reports is held by reference, so it has to outlive the gate's closing.
    gate->onClosed = [&reports, toMap = gate->onClosed](bool passed) {
        reports.push_back(passed);
        toMap(passed);
    };
    waitUntilOpen();
    leave(c.leaving);
    // Covers the slowest way out, the close button, which needs 0.4 s for its press and 0.5 s more
    // until the gate is gone.
    advance(2.0);
    EXPECT_TRUE(gateRemoved());
    // Comparing the whole list checks the number of reports as well as the value: none or two
    // would fail.
    EXPECT_EQ(reports, std::vector<bool>{c.passed});
    EXPECT_EQ(countClass<SettingPopup>(map), c.passed ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Leavings, ParentalControlHandBackTest,
                         ::testing::Values(HandBackCase{"right_answer", Leaving::RightAnswer, true},
                                           HandBackCase{"wrong_answer", Leaving::WrongAnswer, false},
                                           HandBackCase{"tap_outside", Leaving::TapOutside, false},
                                           HandBackCase{"close_button", Leaving::CloseButton, false},
                                           HandBackCase{"back_key", Leaving::BackKey, false}),
                         [](const ::testing::TestParamInfo<HandBackCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(ParentalControlTest, TheMapOpensWhatTheHandBackSaysWhateverItsBackgroundTag) {
    openGate({1, 2});
    mapBackground()->setTag(0);  // the tag only records the press; it is not what the map acts on
    waitUntilOpen();
    tapDigit(5);
    tapDigit(0);
    advance(0.5 + 2 * kFrame);
    // The flag has been cleared by now, although the answer was right; the popup below is the
    // lasting evidence of the pass.
    EXPECT_FALSE(isParentalControlPermitted);
    EXPECT_EQ(countClass<SettingPopup>(map), 1U);
}

}  // namespace
