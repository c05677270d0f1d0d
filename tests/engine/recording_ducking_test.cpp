// The recording backend keeps the names in front as the mixers do: it marks the effects that start while a
// name sounds, with the names' lengths, pitch and pause taken into account.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/recording_audio.h"

namespace {

/// A step of a case: at virtual time `at`, play `file` (or pause/resume all effects when it says so).
struct Step {
    double at;
    std::string file;
    float pitch = 1.0F;
};

struct DuckCase {
    const char* label;
    std::vector<Step> steps;
    std::vector<bool> ducked;  // for each effect play, in order
};

class RecordingDuckingTest : public ::testing::TestWithParam<DuckCase> {};

TEST_P(RecordingDuckingTest, MarksTheEffectsThatStartUnderAName) {
    engine::HeadlessHost host;
    engine::RecordingAudio& audio = host.audio();
    // Every name speaks for one second, every other sound for two.
    audio.soundSeconds = [](const std::string& file) { return file.starts_with("Lang_") ? 1.0 : 2.0; };
    engine::Director::instance().runScene(engine::Scene::create());
    for (const Step& s : GetParam().steps) {
        host.advanceTo(s.at);
        if (s.file == "pause") {
            audio.pauseAllEffects();
        } else if (s.file == "resume") {
            audio.resumeAllEffects();
        } else {
            audio.playEffect(s.file, false, s.pitch, 0.0F, 1.0F);
        }
    }
    std::vector<bool> ducked;
    for (const engine::AudioCall& c : audio.calls()) {
        if (c.call == "play") {
            ducked.push_back(c.ducked);
            EXPECT_EQ(c.name, c.file.starts_with("Lang_") && !c.file.ends_with("Intro.mp3")) << c.file;
        }
    }
    EXPECT_EQ(ducked, GetParam().ducked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingDuckingTest,
    ::testing::Values(
        DuckCase{"ChimeWithTheName", {{1.0, "Lang_1_Level_2_3.mp3"}, {1.0, "Sparkle_1.mp3"}}, {false, true}},
        DuckCase{"ChimeAfterTheName", {{1.0, "Lang_1_Level_2_3.mp3"}, {2.1, "Sparkle_1.mp3"}}, {false, false}},
        DuckCase{"IntroIsNotAName", {{1.0, "Lang_1_Level_2_Intro.mp3"}, {1.5, "Sparkle_1.mp3"}}, {false, false}},
        DuckCase{"LevelNameLowersTheRest", {{1.0, "Lang_1_LevelName_4.mp3"}, {1.9, "TapItem.mp3"}}, {false, true}},
        DuckCase{
            "TwoNamesAreNeverLowered", {{1.0, "Lang_1_Level_2_3.mp3"}, {1.5, "Lang_1_Level_2_4.mp3"}}, {false, false}},
        DuckCase{"AFastNameEndsSooner", {{1.0, "Lang_1_Level_2_3.mp3", 2.0F}, {1.6, "Sparkle_1.mp3"}}, {false, false}},
        DuckCase{"APausedNameLowersNothing",
                 {{1.0, "Lang_1_Level_2_3.mp3"},
                  {1.5, "pause"},
                  {1.7, "TapItem.mp3"},
                  {3.0, "resume"},
                  {3.4, "Sparkle_1.mp3"},
                  {3.6, "Sparkle_2.mp3"}},
                 {false, false, true, false}}),
    [](const ::testing::TestParamInfo<DuckCase>& p) { return p.param.label; });

}  // namespace

TEST(RecordingTakeDuckingTest, ARecordedNameIsInFrontForTheTakesOwnLength) {
    engine::HeadlessHost host;
    engine::RecordingAudio& audio = host.audio();
    audio.soundSeconds = [](const std::string& /*file*/) { return 1.0; };  // the shipped voice's length
    engine::Director::instance().runScene(engine::Scene::create());
    engine::MonoSound take;
    take.rate = 16000;
    take.samples.assign(std::size_t{16000} * 3, 0.1F);  // three seconds: longer than the shipped voice
    host.advanceTo(1.0);
    audio.playTake("Lang_1_Level_2_3.mp3", take);
    host.advanceTo(3.5);
    audio.playEffect("Sparkle_1.mp3", false, 1.0F, 0.0F, 1.0F);
    host.advanceTo(4.5);
    audio.playEffect("Sparkle_1.mp3", false, 1.0F, 0.0F, 1.0F);
    std::vector<bool> ducked;
    for (const engine::AudioCall& c : audio.calls()) {
        if (c.call == "play") {
            ducked.push_back(c.ducked);
        }
    }
    ASSERT_FALSE(audio.calls().empty());
    EXPECT_TRUE(audio.calls().front().name);
    EXPECT_EQ(ducked, (std::vector<bool>{false, true, false}));
}
