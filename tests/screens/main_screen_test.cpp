// The title screen's timeline on the virtual clock: sounds, letter pops, the mascot's run, the hand-over to the
// level map, and that input changes nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/random.h"
#include "engine/recording_audio.h"
#include "screen_test_support.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

namespace {

using screentest::findAll;
using screentest::findByFilePrefix;
using screentest::findClass;
using screentest::kFrame;

// Summed frame times and decimal constants such as 1.15 rarely match exactly in binary, so the
// time bounds get this small margin. It is far too small to hide a pop that comes a whole frame
// late.
constexpr double kTimeSlack = 1e-6;

// Fixture for the plain tests and, by inheritance, for both parameterized suites below. It adds a
// lookup in the current scene and a text form of the recorded audio calls.
class MainScreenTest : public screentest::ScreenTest {
protected:
    engine::Label* labelWithText(const std::string& text) {
        // The kind check keeps other nodes that carry the same text out of the result.
        std::vector<engine::Node*> found =
            findAll(scene(), [&](const engine::Node& n) { return n.kind() == "Label" && n.text() == text; });
        // The first match wins. With no match the result is null, so callers must assert before
        // they use it.
        return found.empty() ? nullptr : dynamic_cast<engine::Label*>(found.front());
    }

    /// Everything the audio backend was asked to do, as comparable text.
    [[nodiscard]] std::vector<std::string> audioTimeline() {
        std::vector<std::string> lines;
        // Each line joins time, channel, call, file and value, so comparing two vectors checks all
        // five fields and the order of the calls. std::to_string keeps six decimals, which means
        // that times less than about a microsecond apart can come out equal.
        for (const engine::AudioCall& c : host().audio().calls()) {
            lines.push_back(std::to_string(c.time) + " " + c.channel + " " + c.call + " " + c.file + " " +
                            std::to_string(c.value));
        }
        return lines;
    }
};

TEST_F(MainScreenTest, TitleLettersPopOneByOneBetweenTheWords) {
    useWindow({1024, 768});
    run(MainScreen::createScene({"Abc", "de", "Fghi"}));

    engine::Label* first = labelWithText("Abc");
    engine::Label* second = labelWithText("de");
    engine::Label* third = labelWithText("Fghi");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(first->letterCount(), 3);
    ASSERT_EQ(third->letterCount(), 4);

    // Pairs a node with the moment at which it should begin to grow.
    struct Pop {
        engine::Node* node;
        double start;  // seconds after the screen is shown
    };
    // Pops start 0.15 s apart from 1.0 s on. The middle word is a single node and takes one slot,
    // so the fourth pop is at 1.0 + 3 * 0.15 = 1.45 and the eighth at 1.0 + 7 * 0.15 = 2.05.
    const std::vector<Pop> pops{
        {first->letter(0), 1.0}, {first->letter(1), 1.15}, {first->letter(2), 1.3}, {second, 1.45},
        {third->letter(0), 1.6}, {third->letter(1), 1.75}, {third->letter(2), 1.9}, {third->letter(3), 2.05},
    };
    // Every node must start at scale zero, or the first positive scale seen in the loop below
    // would not mark the start of its pop.
    for (const Pop& p : pops) {
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->scaleX(), 0.0F);
        EXPECT_EQ(p.node->scaleY(), 0.0F);
    }

    // -1 means "not seen growing yet". A node that never grows keeps it and fails the lower bound
    // below.
    std::vector<double> grewAt(pops.size(), -1.0);
    while (now() < 2.5) {
        host().stepFrame();
        for (std::size_t i = 0; i < pops.size(); ++i) {
            // Only the first frame with a positive scale is recorded, because grewAt is no longer
            // negative afterwards.
            if (grewAt[i] < 0.0 && pops[i].node->scaleX() > 0.0F) {
                grewAt[i] = now();
            }
        }
    }
    for (std::size_t i = 0; i < pops.size(); ++i) {
        SCOPED_TRACE("pop " + std::to_string(i));
        // Growth can only be seen on a frame, so it may show up to one frame after its start but
        // not before: the pop due at 1.15 must appear between 1.15 and 1.15 + kFrame.
        EXPECT_GE(grewAt[i], pops[i].start - kTimeSlack);
        EXPECT_LE(grewAt[i], pops[i].start + kFrame + kTimeSlack);
    }

    // The last pop starts at 2.05, which leaves it 0.95 s to settle.
    advanceTo(3.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(first->letter(i)->scaleX(), 1.0F);
        EXPECT_EQ(first->letter(i)->anchorPoint(), (engine::Vec2{0.5F, 0.0F}));
    }
    // The small word ends 10 % taller than wide.
    EXPECT_FLOAT_EQ(second->scaleX(), 1.0F);
    EXPECT_FLOAT_EQ(second->scaleY(), 1.1F);
    EXPECT_EQ(second->anchorPoint(), (engine::Vec2{0.5F, 0.0F}));
}

TEST_F(MainScreenTest, SoundsAndHandOverFollowTheTimeline) {
    // The script has to be in place before the screen runs, since the greeting is chosen from a
    // random draw.
    engine::setRandomSource(engine::scriptedRandom({1}));
    useWindow({1024, 768});
    run(MainScreen::createScene());

    // The checks two frames before and two frames after 9.2 s bracket the hand-over: the title
    // screen must still be there at the first and gone at the second.
    advanceTo(9.2 - 2 * kFrame);
    EXPECT_NE(findClass<MainScreen>(scene()), nullptr);
    EXPECT_TRUE(musicPlayTimes("GameMusic.mp3").empty());

    advanceTo(9.2 + 2 * kFrame);
    EXPECT_EQ(findClass<MainScreen>(scene()), nullptr);
    EXPECT_NE(findClass<LevelScreen>(scene()), nullptr);

    const std::vector<double> splashMusic = musicPlayTimes("SplashMusic.mp3");
    // Exactly one start is required, and the assertion also guards the index on the next line.
    ASSERT_EQ(splashMusic.size(), 1U);
    EXPECT_NEAR(splashMusic[0], 0.0, kFrame);

    const std::vector<double> voice = effectTimes("Lang_1_SplashVocal.mp3");
    ASSERT_EQ(voice.size(), 1U);
    // The voice is due at 1.0 s, the same moment as the first letter's pop.
    EXPECT_NEAR(voice[0], 1.0, kFrame + kTimeSlack);

    // Random 1 gives greeting number 2.
    EXPECT_EQ(effectsStartingWith("Animation_Hello_"), std::vector<std::string>{"Animation_Hello_2.mp3"});
    const std::vector<double> hello = effectTimes("Animation_Hello_2.mp3");
    ASSERT_EQ(hello.size(), 1U);
    EXPECT_NEAR(hello[0], 4.6, kFrame + kTimeSlack);

    // The map's music begins with the hand-over, not ahead of it.
    const std::vector<double> gameMusic = musicPlayTimes("GameMusic.mp3");
    ASSERT_EQ(gameMusic.size(), 1U);
    EXPECT_NEAR(gameMusic[0], 9.2, kFrame + kTimeSlack);
}

TEST_F(MainScreenTest, MascotWavesOnlyAfterReachingTheCentre) {
    useWindow({1024, 768});
    run(MainScreen::createScene());
    // The pointer is kept for the whole test because the picture name changes with the animation:
    // once the wave begins, a search for "Splash_Run_" would no longer find this node.
    engine::Node* mascot = findByFilePrefix(scene(), "Splash_Run_");
    ASSERT_NE(mascot, nullptr);

    advanceTo(4.5);
    EXPECT_LT(mascot->position().x, 512.0F);
    // rfind with position 0 can match only at the start of the name, so a result of 0 means
    // "begins with this prefix".
    EXPECT_EQ(mascot->fileName().rfind("Splash_Run_", 0), 0U);

    advanceTo(4.6 + 3 * kFrame);
    EXPECT_FLOAT_EQ(mascot->position().x, 512.0F);
    EXPECT_EQ(mascot->fileName().rfind("Splash_Hello_", 0), 0U);

    advanceTo(7.2 + 3 * kFrame);  // the wave has ended on its first frame
    EXPECT_EQ(mascot->fileName(), "Splash_Hello_1.png");
}

// Pairs one raw random draw with the voice file it must lead to.
struct GreetingCase {
    std::uint32_t random;
    const char* voice;
};

/// Describes the case in test output, e.g. "random 2 says Animation_Hello_3.mp3".
void PrintTo(const GreetingCase& c, std::ostream* os) {
    *os << "random " << c.random << " says " << c.voice;
}

class MainScreenGreetingTest : public MainScreenTest, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(MainScreenGreetingTest, GreetingVoiceComesFromTheRandomNumber) {
    engine::setRandomSource(engine::scriptedRandom({GetParam().random}));
    useWindow({1024, 768});
    run(MainScreen::createScene());
    // This is 0.2 s after the greeting is due and well before the hand-over at 9.2 s, so only the
    // title screen's own effects are counted.
    advanceTo(4.8);
    EXPECT_EQ(effectsStartingWith("Animation_Hello_"), std::vector<std::string>{GetParam().voice});
}

// The expected files fit the draw's remainder by 3 plus 1: 2 gives 3, and 4294967295, the largest
// 32-bit value, is divisible by 3 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Variants, MainScreenGreetingTest,
    ::testing::Values(GreetingCase{0, "Animation_Hello_1.mp3"}, GreetingCase{1, "Animation_Hello_2.mp3"},
                      GreetingCase{2, "Animation_Hello_3.mp3"}, GreetingCase{4294967295U, "Animation_Hello_1.mp3"}),
    [](const ::testing::TestParamInfo<GreetingCase>& param) { return "random_" + std::to_string(param.param.random); });

TEST_F(MainScreenTest, TouchesAndTheBackKeyChangeNothing) {
    engine::setRandomSource(engine::scriptedRandom({2}));
    useWindow({1024, 768});
    run(MainScreen::createScene());
    advanceTo(9.5);
    ASSERT_NE(findClass<LevelScreen>(scene()), nullptr);
    // The timeline of a run without input is kept as text, to be compared with a second run that
    // is tapped all the way through.
    const std::vector<std::string> undisturbed = audioTimeline();

    // The same script is set again so that both runs draw the same greeting; otherwise the
    // timelines would differ for a reason unrelated to input.
    engine::setRandomSource(engine::scriptedRandom({2}));
    useWindow({1024, 768});
    run(MainScreen::createScene());
    const std::vector<engine::Vec2> points{{512, 384}, {10, 10}, {1014, 758}, {242, 575}, {512, 100}};
    std::size_t i = 0;
    // Input stops at 9.0 s, before the hand-over, so that no tap lands on the level map. The
    // points are used in turn and start over after the fifth.
    while (now() < 9.0) {
        host().tap(points[i % points.size()]);
        host().backKey();
        ++i;
        advance(0.25);
    }
    // Both runs are read at 9.5 s, so the two timelines cover the same span.
    advanceTo(9.5);
    ASSERT_NE(findClass<LevelScreen>(scene()), nullptr);
    EXPECT_EQ(audioTimeline(), undisturbed);
}

// Expected layout for one window. A 16:9 window shrinks the layer along its long side by (4/3) /
// (16/9) = 0.75, while a 4:3 window leaves it at 1.
struct WindowCase {
    engine::Size window;
    float startX;
    engine::Vec2 end;
    float layerScaleX;
    float layerScaleY;
};

/// Names the case by its window size in test output, e.g. "window 1024x768".
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << "window " << c.window.width << "x" << c.window.height;
}

class MainScreenWindowTest : public MainScreenTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MainScreenWindowTest, MascotRunsInFromBeyondTheLeftEdge) {
    const WindowCase& c = GetParam();
    // Goes through the app's own launch instead of running a scene built by the test.
    launchApp(c.window);
    auto* screen = findClass<MainScreen>(scene());
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->scaleX(), c.layerScaleX);
    EXPECT_FLOAT_EQ(screen->scaleY(), c.layerScaleY);

    engine::Node* mascot = findByFilePrefix(screen, "Splash_Run_");
    ASSERT_NE(mascot, nullptr);
    EXPECT_FLOAT_EQ(mascot->position().x, c.startX);
    EXPECT_FLOAT_EQ(mascot->position().y, 50.0F);
    EXPECT_EQ(mascot->anchorPoint(), (engine::Vec2{0.5F, 0.0F}));

    advanceTo(1.0 - 2 * kFrame);
    EXPECT_FLOAT_EQ(mascot->position().x, c.startX);  // waits a second before running
    // One second of waiting and 3.6 s of running bring the mascot to its end point at 4.6 s.
    advanceTo(4.6 + 2 * kFrame);
    EXPECT_FLOAT_EQ(mascot->position().x, c.end.x);
    EXPECT_FLOAT_EQ(mascot->position().y, c.end.y);
}

// The end x is half the design width: 512 in landscape and 384 in portrait. The wide shapes start
// 256 units further left than the 4:3 ones.
INSTANTIATE_TEST_SUITE_P(Windows, MainScreenWindowTest,
                         ::testing::Values(WindowCase{{1024, 768}, -185.0F, {512.0F, 50.0F}, 1.0F, 1.0F},
                                           WindowCase{{1920, 1080}, -441.0F, {512.0F, 50.0F}, 0.75F, 1.0F},
                                           WindowCase{{768, 1024}, -185.0F, {384.0F, 50.0F}, 1.0F, 1.0F},
                                           WindowCase{{1080, 1920}, -441.0F, {384.0F, 50.0F}, 1.0F, 0.75F}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             // The cast drops the decimals, since a test name may not contain a
                             // dot.
                             return "window_" + std::to_string(static_cast<int>(param.param.window.width)) + "x" +
                                    std::to_string(static_cast<int>(param.param.window.height));
                         });

}  // namespace
