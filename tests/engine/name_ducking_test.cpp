// Names in front: which files are names, and how the mixer lowers the other sounds while one speaks.

#include "engine/name_ducking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/sound/sound_mixer.h"

namespace {

using engine::NameDucking;
using engine::PcmSound;
using engine::SoundMixer;

struct FileCase {
    const char* file;
    bool name;
    bool spoken = false;  // another voice line
};

class NameFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(NameFileTest, TellsNamesFromOtherVoices) {
    EXPECT_EQ(engine::isNameVoice(GetParam().file), GetParam().name) << GetParam().file;
    EXPECT_EQ(engine::isSpokenLine(GetParam().file), GetParam().spoken) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, NameFileTest,
    ::testing::Values(FileCase{"Lang_1_Level_2_7.mp3", true}, FileCase{"Lang_1_Level_12_12.mp3", true},
                      FileCase{"Lang_1_LevelName_4.mp3", true}, FileCase{"Lang_1_Level_2_Intro.mp3", false, true},
                      FileCase{"Lang_1_SplashVocal.mp3", false, true}, FileCase{"Animation_Hello_3.mp3", false, true},
                      FileCase{"Sparkle_1.mp3", false}, FileCase{"GameMusic.mp3", false},
                      FileCase{"Lang_1_Level_2_.mp3", false}, FileCase{"Lang_1_Level_2_7.mp3.part", false},
                      FileCase{"Lang_1_LevelName_.mp3", false}, FileCase{"Lang_x_Level_2_7.mp3", false},
                      FileCase{"Lang_1_Level__Intro.mp3", false}, FileCase{"Lang_1_Level_2_Intro.mp3.part", false},
                      FileCase{"Lang_1_SplashVocal.wav", false}, FileCase{"Lang__SplashVocal.mp3", false},
                      FileCase{"Animation_Hello_.mp3", false}, FileCase{"Animation_Hello_x.mp3", false},
                      FileCase{"", false}));

std::shared_ptr<const PcmSound> constant(std::size_t frames, int value) {
    auto s = std::make_shared<PcmSound>();
    s->samples.assign(frames * 2, static_cast<std::int16_t>(value));
    return s;
}

std::vector<std::int16_t> mixFrames(SoundMixer& m, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    m.mix(out.data(), frames);
    return out;
}

constexpr std::size_t kRate = 44100;
constexpr int kEffect = 10000;

/// An effect sounding when a name starts: it ramps down to the ducked level within the ramp, stays there while
/// the name sounds, and ramps back up after it; the name itself is never lowered.
TEST(NameDuckingTest, AnEffectGivesWayToANameWithShortRampsAndComesBack) {
    SoundMixer m;
    m.play({constant(kRate * 2, kEffect)});
    EXPECT_EQ(mixFrames(m, 100)[0], kEffect);
    const std::size_t nameFrames = kRate / 2;
    m.play({constant(nameFrames, 0), false, 1.0F, 0.0F, 1.0F, true});
    const std::vector<std::int16_t> out = mixFrames(m, nameFrames);
    const auto down = static_cast<std::size_t>(NameDucking::kDownSeconds * kRate);
    const auto ducked = static_cast<int>(std::lround(kEffect * NameDucking::kDuckedGain));
    // No step between two frames is bigger than the ramp allows: nothing clicks.
    const double rampStep = kEffect * (1.0 - NameDucking::kDuckedGain) / static_cast<double>(down);
    for (std::size_t i = 1; i < nameFrames; ++i) {
        ASSERT_LE(std::abs(out[2 * i] - out[2 * (i - 1)]), rampStep + 1.0) << "frame " << i;
    }
    EXPECT_GT(out[0], ducked + 100);
    EXPECT_NEAR(out[2 * (down + 1)], ducked, 1);
    EXPECT_NEAR(out[2 * (nameFrames - 1)], ducked, 1);
    EXPECT_NEAR(m.duckGain(), NameDucking::kDuckedGain, 1e-6);
    // The name has ended: back up within the longer ramp.
    const std::vector<std::int16_t> after = mixFrames(m, kRate / 4);
    const auto up = static_cast<std::size_t>(NameDucking::kUpSeconds * kRate);
    EXPECT_LT(after[2 * (up / 2)], kEffect - 100);
    EXPECT_GT(after[2 * (up / 2)], ducked + 100);
    EXPECT_EQ(after[2 * (up + 1)], kEffect);
    EXPECT_FLOAT_EQ(m.duckGain(), 1.0F);
}

constexpr int kMusic = 8000;

/// Music that plays one level for ever.
class SteadyMusic final : public engine::PcmStream {
public:
    std::size_t read(std::int16_t* out, std::size_t frames) override {
        std::fill(out, out + frames * 2, static_cast<std::int16_t>(kMusic));
        return frames;
    }
    bool rewind() override { return true; }
};

/// The music gives way further than the effects; a name alone and two names together are not lowered.
TEST(NameDuckingTest, TheMusicGivesWayFurtherAndNamesStayWhole) {
    SoundMixer m;
    m.setMusic(std::make_unique<SteadyMusic>(), true);
    m.play({constant(kRate, 0), false, 1.0F, 0.0F, 1.0F, true});
    const unsigned a = m.play({constant(kRate, 6000), false, 1.0F, 0.0F, 1.0F, true});
    const unsigned b = m.play({constant(kRate, 3000), false, 1.0F, 0.0F, 1.0F, true});
    const std::vector<std::int16_t> out = mixFrames(m, kRate / 10);
    const auto music = static_cast<int>(std::lround(kMusic * NameDucking::kMusicDuckedGain));
    EXPECT_NEAR(out[2 * (kRate / 10 - 1)], 9000 + music, 1);
    ASSERT_TRUE(m.effectLevels(a).has_value());
    EXPECT_FLOAT_EQ(m.effectLevels(a)->left, 1.0F);
    EXPECT_FLOAT_EQ(m.effectLevels(b)->right, 1.0F);
    EXPECT_LT(NameDucking::kMusicDuckedGain, NameDucking::kDuckedGain);
    EXPECT_NEAR(m.musicDuckGain(), NameDucking::kMusicDuckedGain, 1e-6);
}

/// A game's instructions still speaking when a name starts give way further than the other effects, on the
/// same ramps; a name is never lowered, even when it is also marked as a voice line.
TEST(NameDuckingTest, AnotherVoiceLineGivesWayFurtherThanTheEffects) {
    SoundMixer m;
    const unsigned intro = m.play({constant(kRate * 2, kEffect), false, 1.0F, 0.0F, 1.0F, false, true});
    const unsigned sparkle = m.play({constant(kRate * 2, 0)});
    const unsigned name = m.play({constant(kRate, 0), false, 1.0F, 0.0F, 1.0F, true, true});
    const std::vector<std::int16_t> out = mixFrames(m, kRate / 4);
    const auto down = static_cast<std::size_t>(NameDucking::kDownSeconds * kRate);
    const auto ducked = static_cast<int>(std::lround(kEffect * NameDucking::kSpeechDuckedGain));
    const double rampStep = kEffect * (1.0 - NameDucking::kSpeechDuckedGain) / static_cast<double>(down);
    for (std::size_t i = 1; i < kRate / 4; ++i) {
        ASSERT_LE(std::abs(out[2 * i] - out[2 * (i - 1)]), rampStep + 1.0) << "frame " << i;
    }
    EXPECT_NEAR(out[2 * (down + 1)], ducked, 1);
    EXPECT_NEAR(out[2 * (kRate / 4 - 1)], ducked, 1);
    EXPECT_LT(NameDucking::kSpeechDuckedGain, NameDucking::kMusicDuckedGain);
    EXPECT_NEAR(m.speechDuckGain(), NameDucking::kSpeechDuckedGain, 1e-6);
    EXPECT_NEAR(m.effectLevels(intro)->left, NameDucking::kSpeechDuckedGain, 1e-6);
    EXPECT_NEAR(m.effectLevels(sparkle)->left, NameDucking::kDuckedGain, 1e-6);
    EXPECT_FLOAT_EQ(m.effectLevels(name)->left, 1.0F);
}

/// A paused name lowers nothing: the other sounds come back while the game is paused.
TEST(NameDuckingTest, APausedNameLowersNothing) {
    SoundMixer m;
    m.play({constant(kRate, 0), false, 1.0F, 0.0F, 1.0F, true});
    (void)mixFrames(m, kRate / 10);
    EXPECT_LT(m.duckGain(), 1.0F);
    m.pauseAllEffects();
    const unsigned effect = m.play({constant(kRate, kEffect)});
    (void)mixFrames(m, kRate / 5);
    EXPECT_FLOAT_EQ(m.effectLevels(effect)->left, 1.0F);
}

}  // namespace
