// The settings popup on the virtual clock: the music picture from Music, the toggle's exact volumes, the
// opening delay, closing, music staying silent through a trip to the background, and the microphone button
// beside the music button that opens the recording screen, on the panel and big enough in every window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "screen_test_support.h"
#include "screens/LevelScreen.h"
#include "screens/ParentalControl.h"
#include "screens/RecordingScreen.h"
#include "screens/SettingPopup.h"
#include "shell/settings.h"
#include "tests/support/layout_check.h"

namespace {

using screentest::countClass;
using screentest::findByFile;
using screentest::findByFilePrefix;
using screentest::findClass;
using screentest::kFrame;
using screentest::worldBox;

// The smallest positive normal float, so "off" is a volume just above zero. The tests compare it
// with exact equality, and a plain 0.0F would fail them.
constexpr float kOffVolume = std::numeric_limits<float>::min();  // 1.17549435e-38

// The accessors search the popup's tree afresh on each call, so they need `popup` set and still
// alive. Nothing resets the pointer when the popup leaves, which is why checks made after closing
// count classes in the scene instead.
class SettingPopupTest : public screentest::ScreenTest {
protected:
    /// The popup alone in its own scene.
    void openAlone() {
        useWindow({1024, 768});
        run(SettingPopup::createScene());
        popup = findClass<SettingPopup>(scene());
        ASSERT_NE(popup, nullptr);
    }
    // The popup ignores input for its first 0.55 s. The two extra frames carry the clock past that
    // moment whatever the rounding to whole frames.
    void waitUntilOpen() { advance(0.55 + 2 * kFrame); }
    // Found by prefix because a toggle swaps the file name between MusicON.png and MusicOFF.png,
    // so a search for one full name would miss the button after a tap.
    engine::Node* musicButton() { return findByFilePrefix(popup, "Music"); }
    engine::Node* microphoneButton() { return findByFile(popup, "Button_Microphone.png"); }
    engine::Node* closeButton() { return findByFile(popup, "Button_Close.png"); }
    engine::Node* panel() { return findByFile(popup, "SettingPopup.png"); }

    SettingPopup* popup = nullptr;
};

struct PictureCase {
    int music;
    const char* picture;
};

/// Describes the case in test output, e.g. "music_1_shows_MusicON.png" (ctest names the test by it, so no spaces).
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "music_" << c.music << "_shows_" << c.picture;
}

class SettingPopupPictureTest : public SettingPopupTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SettingPopupPictureTest, ShowsTheCurrentMusicSettingFromTheStart) {
    // The setting must be in place before the scene is built, since the picture is checked
    // straight after opening, with no wait for a later update.
    Music = GetParam().music;
    openAlone();
    ASSERT_NE(musicButton(), nullptr);
    EXPECT_EQ(musicButton()->fileName(), GetParam().picture);
    EXPECT_EQ(musicButton()->position(), (engine::Vec2{672.77F, 238.59F}));
    EXPECT_EQ(effectTimes("PopupOpen.mp3").size(), 1U);
    EXPECT_TRUE(musicVolumeCalls().empty());  // opening changes no volume
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingPopupPictureTest,
                         ::testing::Values(PictureCase{1, "MusicON.png"}, PictureCase{0, "MusicOFF.png"}));

TEST_F(SettingPopupTest, TwoQuickTapsTurnMusicOffAndOnWithExactVolumes) {
    openAlone();
    waitUntilOpen();
    // tapNode gives back the time of the tap on the virtual clock, and the pulse checks below
    // measure from it.
    const double first = tapNode(*musicButton());
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(musicButton()->fileName(), "MusicOFF.png");
    // Fatal, because the next lines index element 0 of the list.
    ASSERT_EQ(musicVolumeCalls().size(), 1U);
    EXPECT_EQ(musicVolumeCalls()[0], kOffVolume);
    // Pins the number itself, so changing the constant above cannot quietly move the expected
    // volume.
    EXPECT_EQ(musicVolumeCalls()[0], 1.17549435e-38F);

    // Tapped again with no wait, while the first pulse is still running: the toggle has to answer
    // during its own animation.
    tapNode(*musicButton());
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(musicButton()->fileName(), "MusicON.png");
    EXPECT_EQ(musicVolumeCalls(), (std::vector<float>{kOffVolume, 1.0F}));
    EXPECT_EQ(effectTimes("TapButton.mp3").size(), 2U);

    advanceTo(first + 0.2);
    EXPECT_LT(musicButton()->scaleX(), 1.0F);  // pulsing
    // Two overlapping pulses must still end at exactly full size. A second pulse that took the
    // shrunken size as its starting point would leave the button small.
    advanceTo(first + 1.0);
    EXPECT_FLOAT_EQ(musicButton()->scaleX(), 1.0F);

    // Switching never stops, pauses or restarts the music.
    for (const engine::AudioCall& c : host().audio().calls()) {
        if (c.channel == "music") {
            EXPECT_EQ(c.call, "volume");
        }
    }
    // The close button's opacity tells whether the popup takes input: 255 while it does, 254 once
    // it is on its way out. Toggling the music must leave it at 255.
    EXPECT_EQ(closeButton()->opacity(), 255);
    EXPECT_EQ(countClass<SettingPopup>(scene()), 1U);
}

TEST_F(SettingPopupTest, InputDuringTheFirstMomentsDoesNothing) {
    openAlone();
    // 0.3 s falls inside the 0.55 s opening delay, so the two button taps, the back key and the
    // tap outside must all be dropped.
    advance(0.3);
    tapNode(*musicButton());
    tapNode(*microphoneButton());
    host().backKey();
    tapAt({4.0F, 764.0F});
    // Longer than the 0.4 s press and the 0.5 s closing, so an input that had been accepted, or
    // merely put off until the popup opened, would show its effect by now.
    advance(1.0);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(countClass<RecordingScreen>(scene()), 0U);
    EXPECT_TRUE(musicVolumeCalls().empty());
    EXPECT_EQ(effectTimes("TapButton.mp3").size(), 0U);
    EXPECT_EQ(countClass<SettingPopup>(scene()), 1U);
}

TEST_F(SettingPopupTest, TapInsideThePanelOffTheButtonsDoesNothingATapOutsideCloses) {
    openAlone();
    waitUntilOpen();
    const engine::Rect board = worldBox(*panel());
    // Two units in from the panel's lower left corner. The assertions that follow make sure no
    // button covers the point, or the tap would prove nothing about the bare panel.
    const engine::Vec2 inside{board.minX() + 2.0F, board.minY() + 2.0F};
    ASSERT_FALSE(worldBox(*musicButton()).containsPoint(inside));
    ASSERT_FALSE(worldBox(*microphoneButton()).containsPoint(inside));
    ASSERT_FALSE(worldBox(*closeButton()).containsPoint(inside));
    tapAt(inside);
    advance(1.0);
    EXPECT_EQ(closeButton()->opacity(), 255);
    EXPECT_TRUE(effectTimes("PopupClose.mp3").empty());

    // The y axis points up, so this is the top left corner of the 1024 x 768 screen.
    const engine::Vec2 outside{4.0F, 764.0F};
    ASSERT_FALSE(board.containsPoint(outside));
    const double closed = tapAt(outside);
    EXPECT_EQ(closeButton()->opacity(), 254);
    // Brackets the removal: still there two frames before 0.5 s and gone two frames after, so
    // closing either too early or too late fails.
    advanceTo(closed + 0.5 - 2 * kFrame);
    EXPECT_EQ(countClass<SettingPopup>(scene()), 1U);
    advanceTo(closed + 0.5 + 2 * kFrame);
    EXPECT_EQ(countClass<SettingPopup>(scene()), 0U);
    EXPECT_EQ(effectTimes("PopupClose.mp3").size(), 1U);
}

TEST_F(SettingPopupTest, TheMicrophoneButtonStandsBesideTheMusicButtonInItsRowOnThePanel) {
    openAlone();
    ASSERT_NE(microphoneButton(), nullptr);
    // Must be read before waitUntilOpen, while the button is still fully transparent.
    EXPECT_EQ(microphoneButton()->opacity(), 0);  // fades in with the music button
    waitUntilOpen();
    EXPECT_EQ(microphoneButton()->opacity(), 255);
    EXPECT_EQ(microphoneButton()->position(), (engine::Vec2{362.0F, 238.59F}));
    const engine::Rect microphone = worldBox(*microphoneButton());
    const engine::Rect music = worldBox(*musicButton());
    EXPECT_FLOAT_EQ(microphone.midY(), music.midY()) << "one row";
    EXPECT_LT(microphone.maxX(), music.minX()) << "to the left of the music button, not touching it";
    const engine::Rect board = worldBox(*panel());
    EXPECT_GE(microphone.minX(), board.minX());
    EXPECT_GE(microphone.minY(), board.minY());
    EXPECT_LE(microphone.maxY(), board.maxY());
}

TEST_F(SettingPopupTest, TheMicrophoneOpensTheRecordingScreenAndLeavesTheMusicSettingAsItIs) {
    openAlone();
    waitUntilOpen();
    // Music goes off first so that the final checks mean something: if the microphone switched the
    // music or reset its volume, the setting or the list of volume calls would differ.
    tapNode(*musicButton());  // the music button toggles as before, the microphone beside it
    ASSERT_EQ(Music, 0);
    EXPECT_EQ(musicButton()->fileName(), "MusicOFF.png");

    const double tapped = tapNode(*microphoneButton());
    // One sound for the music button and one for the microphone.
    EXPECT_EQ(effectTimes("TapButton.mp3").size(), 2U);
    EXPECT_EQ(closeButton()->opacity(), 254) << "the popup takes no more input on the way out";
    tapNode(*musicButton());
    EXPECT_EQ(Music, 0) << "a tap after the microphone's does nothing";
    advanceTo(tapped + 0.2);
    EXPECT_LT(microphoneButton()->scaleX(), 1.0F);  // pulsing
    EXPECT_EQ(countClass<RecordingScreen>(scene()), 0U) << "the press ends first";
    // The recording screen replaces the popup once the 0.4 s press is over, with three frames
    // allowed for the change. From here only the scene is asked, since the popup has left it.
    advanceTo(tapped + 0.4 + 3 * kFrame);
    EXPECT_EQ(countClass<RecordingScreen>(scene()), 1U);
    EXPECT_EQ(countClass<SettingPopup>(scene()), 0U);
    EXPECT_EQ(Music, 0);
    // The single call comes from the first tap. Neither the ignored second tap nor the change of
    // screen may add another.
    EXPECT_EQ(musicVolumeCalls(), (std::vector<float>{kOffVolume}));
}

/// The popup as the game shows it, over the map in each window shape, reached through the parental gate.
class SettingPopupShapeTest : public SettingPopupTest, public ::testing::WithParamInterface<layoutcheck::WindowShape> {
protected:
    void openThroughTheGate(engine::Size window) {
        launchApp(window);
        advanceTo(12.5);  // the map takes touches after its first-visit greeting
        auto* map = findClass<LevelScreen>(scene());
        ASSERT_NE(map, nullptr);
        tapNode(*findByFile(map, "Button_Settings.png"));
        // 0.4 s for the settings button's press, 0.55 s until the gate takes input, and a few
        // frames to spare.
        advance(0.4 + 0.55 + 3 * kFrame);
        auto* gate = findClass<ParentalControl>(map);
        ASSERT_NE(gate, nullptr);
        const int sum = gate->firstNumber() + gate->secondNumber();
        // The answer is typed tens digit first, so a sum of 50 taps 5 and then 0. This relies on
        // the sum having two digits.
        for (const int digit : {sum / 10, sum % 10}) {
            // The number buttons share one picture, so only the tag tells which digit a button
            // stands for.
            const std::vector<engine::Node*> buttons = screentest::findAll(gate, [digit](const engine::Node& n) {
                return n.fileName() == "ParentalControlBtn.png" && n.tag() == digit;
            });
            ASSERT_EQ(buttons.size(), 1U) << digit;
            tapNode(*buttons.front());
        }
        // After the last digit the gate needs its 0.5 s to close, then the popup its own 0.55 s to
        // open.
        advance(0.5 + 0.55 + 3 * kFrame);
        popup = findClass<SettingPopup>(map);
        ASSERT_NE(popup, nullptr);
        waitUntilOpen();
    }
};

TEST_P(SettingPopupShapeTest, BothButtonsLieOnThePanelAtLeastNineMillimetresOnASixInchPhoneAndTheMicrophoneWorks) {
    const engine::Size window = GetParam().pixels;
    // A fatal failure inside a helper ends only the helper. This wrapper ends the test as well, so
    // the lines below never run with a null popup.
    ASSERT_NO_FATAL_FAILURE(openThroughTheGate(window));
    const bool landscape = window.width > window.height;
    // The layout's coordinate space, not the window's pixels: a window taller than wide, or
    // square, gets the portrait one.
    const engine::Size design = landscape ? engine::Size{1024, 768} : engine::Size{768, 1024};
    for (const std::string& fault : layoutcheck::checkLayout(*scene(), design)) {
        ADD_FAILURE() << fault;
    }
    // The window stretched over a 6-inch diagonal: window pixels per millimetre.
    const double perMm = std::hypot(window.width, window.height) / (6.0 * 25.4);
    // Design units are stretched separately along each axis, so each side is converted with its
    // own factor and the shorter result counts. In a 1920 x 1080 window, 9 mm is about 130 pixels:
    // some 69 design units across but 93 up.
    const auto millimetres = [&](const engine::Node& n) {
        const engine::Rect box = worldBox(n);
        return std::min(box.size.width * window.width / design.width / perMm,
                        box.size.height * window.height / design.height / perMm);
    };
    EXPECT_GE(millimetres(*microphoneButton()), 9.0);
    EXPECT_GE(millimetres(*musicButton()), 9.0);
    const engine::Rect microphone = worldBox(*microphoneButton());
    const engine::Rect music = worldBox(*musicButton());
    EXPECT_NEAR(microphone.midY(), music.midY(), 0.01F) << "one row";
    EXPECT_LT(microphone.maxX(), music.minX()) << "side by side, not touching";

    const double tapped = tapNode(*microphoneButton());
    advanceTo(tapped + 0.4 + 3 * kFrame);
    EXPECT_EQ(countClass<RecordingScreen>(scene()), 1U);
    EXPECT_EQ(Music, 1);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, SettingPopupShapeTest, ::testing::ValuesIn(layoutcheck::windowShapes()),
                         [](const ::testing::TestParamInfo<layoutcheck::WindowShape>& shape) {
                             // The shape's name becomes part of the test's name, so GoogleTest
                             // needs it to be unique and free of spaces and punctuation.
                             return std::string(shape.param.name);
                         });

/// From launch through the title, the map, the parental gate and the settings popup, then to the background and
/// back: the music setting decides the music volume after the trip, effects always come back at full volume.
class SettingPopupTripTest : public SettingPopupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingPopupTripTest, BackgroundTripKeepsTheMusicSetting) {
    const bool switchOff = GetParam();
    // Draws: the title's greeting, the map's greeting, then the gate's 20 + 30.
    engine::setRandomSource(engine::scriptedRandom({0, 0, 1, 2}));
    launchApp({1024, 768});
    // The title hands over to the map at 9.2 s; the rest gives the map time to start taking taps.
    advanceTo(9.2 + 1.5);
    auto* map = findClass<LevelScreen>(scene());
    ASSERT_NE(map, nullptr);

    tapNode(*findByFile(map, "Button_Settings.png"));
    advance(0.4 + 0.55 + 3 * kFrame);
    auto* gate = findClass<ParentalControl>(map);
    ASSERT_NE(gate, nullptr);
    // Confirms that the scripted draws reached the gate in the expected order. An extra draw
    // earlier on would shift them, and the fixed digits 5 and 0 would be the wrong answer.
    ASSERT_EQ(gate->firstNumber() + gate->secondNumber(), 50);
    for (int digit : {5, 0}) {
        for (const engine::Ref<engine::Node>& child : gate->children()) {
            if (child->fileName() == "ParentalControlBtn.png" && child->tag() == digit) {
                tapNode(*child);
                // One tap per digit, and the walk over the gate's children ends with it.
                break;
            }
        }
    }
    advance(0.5 + 0.55 + 3 * kFrame);
    popup = findClass<SettingPopup>(map);
    ASSERT_NE(popup, nullptr);

    if (switchOff) {
        tapNode(*musicButton());
        ASSERT_EQ(Music, 0);
    }
    tapNode(*closeButton());
    // The close button's 0.4 s press, the popup's 0.5 s closing, then a further second before the
    // map takes taps again.
    advance(0.4 + 0.5 + 1.0 + 3 * kFrame);
    ASSERT_EQ(countClass<SettingPopup>(map), 0U);
    EXPECT_EQ(findByFile(map, "Level_BG.jpg")->opacity(), 255);  // the map takes taps again

    // Empties the call log so that the loop at the end judges only the trip, not the calls made
    // since launch.
    host().audio().clear();
    host().background();
    advance(1.0);
    host().foreground();
    advance(0.1);
    // With music off, the return must bring back the tiny off volume. Restoring full volume
    // regardless of the setting would fail here.
    EXPECT_EQ(host().audio().musicVolume(), switchOff ? kOffVolume : 1.0F);
    EXPECT_EQ(host().audio().effectsVolume(), 1.0F);
    // The music has to carry on through the trip, silent or not: a stop or a fresh play would lose
    // its place.
    for (const engine::AudioCall& c : host().audio().calls()) {
        EXPECT_NE(c.call, "stop");
        EXPECT_NE(c.call, "play");
    }
}

INSTANTIATE_TEST_SUITE_P(MusicOffOrOn, SettingPopupTripTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // The parameter is switchOff, so true names the run that turns the
                             // music off.
                             return std::string(param.param ? "music_off" : "music_on");
                         });

}  // namespace
