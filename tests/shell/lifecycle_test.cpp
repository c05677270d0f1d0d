// Background and foreground: the engine and the audio are paused and resumed in a fixed order, with fixed
// volumes; destroying the application shuts the audio down.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/recording_audio.h"
#include "shell/settings.h"
#include "tests/support/settings_reset.h"

namespace {

/// One audio call as the test saw it, with whether the engine was paused at that moment.
struct SeenCall {
    // The value matters only for volume calls here; the pause and resume checks look at the
    // channel and the call.
    std::string channel;
    std::string call;
    float value;
    // Recorded at the moment of the call. Reading it afterwards would show only the final state
    // and couldn't prove the engine was paused or resumed first.
    bool enginePaused;
};

/// A launched application on a headless host whose audio calls are collected from a clean start.
class LifecycleTest : public ::testing::Test {
protected:
    // The hook is installed after launch, so sounds made while launching are not in the list and
    // the tests can count from zero.
    void SetUp() override {
        testsupport::resetSettings();
        pomvilla::startApplication();
        ASSERT_TRUE(host_.launch());
        host_.audio().onCall = [this](const engine::AudioCall& c) {
            seen_.push_back({c.channel, c.call, c.value, engine::Director::instance().isPaused()});
        };
    }
    void TearDown() override {
        // The hook comes off before the application stops, since stopping makes an audio call of
        // its own and the hook writes into this fixture.
        host_.audio().onCall = nullptr;
        pomvilla::stopApplication();
        testsupport::resetSettings();
    }

    // Being a member, the host exists before SetUp starts the application and outlives the stop in
    // TearDown.
    engine::HeadlessHost host_{{1024, 768}};
    std::vector<SeenCall> seen_;
};

// For floats, min() is the smallest normal positive value, not the most negative one.
constexpr float kTiny = std::numeric_limits<float>::min();  // 1.17549435e-38

// The position in the list is the order of the calls, so moving a volume change ahead of a pause
// fails here even if the final state is the same.
TEST_F(LifecycleTest, BackgroundPausesEngineThenMusicThenEffectsThenTurnsBothDown) {
    host_.background();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    ASSERT_EQ(seen_.size(), 4U);
    EXPECT_EQ(seen_[0].channel, "music");
    EXPECT_EQ(seen_[0].call, "pause");
    EXPECT_EQ(seen_[1].channel, "effect");
    EXPECT_EQ(seen_[1].call, "pauseAll");
    EXPECT_EQ(seen_[2].channel, "music");
    EXPECT_EQ(seen_[2].call, "volume");
    EXPECT_EQ(seen_[2].value, kTiny);
    EXPECT_EQ(seen_[3].channel, "effect");
    EXPECT_EQ(seen_[3].call, "volume");
    EXPECT_EQ(seen_[3].value, kTiny);
    EXPECT_GT(kTiny, 0.0F) << "silent in practice but not zero";
    for (const SeenCall& c : seen_) {
        EXPECT_TRUE(c.enginePaused) << "the engine is paused before any audio call";
    }
}

/// What the foreground must do for one value of Music.
struct ForegroundCase {
    // The volume after the return depends on this setting: 1 brings the music back to 1.0, while 0
    // leaves it at the tiny background volume.
    std::int32_t music;
    float musicVolumeAfter;
};

/// Names the case in test output.
void PrintTo(const ForegroundCase& c, std::ostream* os) {
    *os << "Music " << c.music;
}

class ForegroundTest : public LifecycleTest, public ::testing::WithParamInterface<ForegroundCase> {};

// Music is set before the trip to the background, and the calls made on the way there are dropped,
// so the list holds only what the return did.
TEST_P(ForegroundTest, ResumesEngineThenMusicThenEffectsAndRestoresVolumes) {
    const ForegroundCase& c = GetParam();
    Music = c.music;
    host_.background();
    seen_.clear();
    host_.foreground();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    std::vector<std::string> order;
    for (const SeenCall& s : seen_) {
        order.push_back(s.channel + "." + s.call);
        EXPECT_FALSE(s.enginePaused) << "the engine resumes before any audio call";
    }
    std::vector<std::string> expected{"music.resume", "effect.resumeAll"};
    // With Music at 1 the return makes four calls. At 0 it makes three: the music is resumed but
    // its volume is not touched, which is why it must still read as the tiny value.
    if (c.music == 1) {
        expected.emplace_back("music.volume");
    }
    expected.emplace_back("effect.volume");
    EXPECT_EQ(order, expected);
    // The comparison above doesn't end the test when it fails, so the list is checked again before
    // back() is used.
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.back().value, 1.0F) << "effects and voices are always back at full volume";
    EXPECT_EQ(host_.audio().musicVolume(), c.musicVolumeAfter);
    EXPECT_EQ(host_.audio().effectsVolume(), 1.0F);
}

INSTANTIATE_TEST_SUITE_P(MusicOnAndOff, ForegroundTest,
                         ::testing::Values(ForegroundCase{1, 1.0F}, ForegroundCase{0, kTiny}),
                         [](const ::testing::TestParamInfo<ForegroundCase>& i) {
                             // Any value other than 1 is named music_off, so adding a third value
                             // would give two tests the same name.
                             return i.param.music == 1 ? std::string("music_on") : std::string("music_off");
                         });

// With the music off, its volume must not creep back up over three trips, while the effects return
// to full each time.
TEST_F(LifecycleTest, RepeatedTripsEndInTheSameState) {
    Music = 0;
    for (int i = 0; i < 3; ++i) {
        host_.background();
        host_.foreground();
    }
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(host_.audio().musicVolume(), kTiny);
    EXPECT_EQ(host_.audio().effectsVolume(), 1.0F);
}

// The second half is the control: the same one-second advance moves the clock once the application
// is back, so the frozen clock came from the background state.
TEST_F(LifecycleTest, NothingMovesWhileInTheBackground) {
    const double before = engine::Director::instance().time();
    host_.background();
    host_.advance(1.0);
    EXPECT_EQ(engine::Director::instance().time(), before);
    host_.foreground();
    host_.advance(1.0);
    EXPECT_GT(engine::Director::instance().time(), before);
}

TEST_F(LifecycleTest, DestroyingTheApplicationEndsTheAudio) {
    // The hook is still installed, so the shutdown call is caught. TearDown then stops a second
    // time with no application left.
    pomvilla::stopApplication();
    ASSERT_EQ(seen_.size(), 1U);
    EXPECT_EQ(seen_[0].call, "end");
}

}  // namespace
