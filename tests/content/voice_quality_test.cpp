// The spoken voices are usable for a small child: a sensible length, audible, unclipped, one loudness,
// each opening with a faded-in moment of quiet before its first sound (so no first sound is cut); the
// effects that sound with a voice sit well under it; the music stays under them and the game music loops
// without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "asset_names.h"
#include "audio_measure.h"
#include "engine/take_preparation.h"
#include "mp3_decoder.h"

namespace content {
namespace {

// A voice's first sound is its first sample within 45 dB of its own peak. The pipeline keeps a faded-in
// 60 ms pre-roll (after a 30 ms lead) before the first sample within 55 dB of the peak, so a file whose
// sound starts at once has lost its onset, and one with a long silence makes the child wait.
constexpr double kOnsetBelowPeakDb = -45.0;
constexpr double kMinPreRollSeconds = 0.04;
constexpr double kMaxPreRollSeconds = 0.25;
constexpr double kOpeningSeconds = 0.01;
constexpr double kMaxOpeningDb = -40.0;

struct VoiceMeasure {
    double seconds = 0.0;
    double loudnessDb = -120.0;
    double activeSeconds = 0.0;
    int fullScaleRun = 0;
    double firstSoundSeconds = -1.0;
    double openingDb = 0.0;
    double lufs = -120.0;
    std::string error;
};

VoiceMeasure measureVoice(const std::string& name) {
    const DecodedAudio audio = decodeMp3(assetPath(name));
    VoiceMeasure m;
    m.error = audio.error;
    if (audio.ok()) {
        m.seconds = audio.seconds();
        m.loudnessDb = activeRmsDb(audio.samples, audio.rate);
        m.activeSeconds = content::activeSeconds(audio.samples, audio.rate);
        m.fullScaleRun = longestFullScaleRun(audio.samples);
        m.firstSoundSeconds = secondsToFirstSound(audio.samples, audio.rate, kOnsetBelowPeakDb);
        m.openingDb = openingLevelDb(audio.samples, audio.rate, kOpeningSeconds);
        m.lufs = integratedLufs(audio.samples, audio.rate);
    }
    return m;
}

// One voice's measures, decoded once per test process (each test runs in a process of its own, so a
// test of one voice decodes only that voice).
const VoiceMeasure& voiceMeasure(const std::string& name) {
    static std::map<std::string, VoiceMeasure> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        it = cache.emplace(name, measureVoice(name)).first;
    }
    return it->second;
}

std::map<std::string, VoiceMeasure> voiceMeasures() {
    std::map<std::string, VoiceMeasure> out;
    for (const std::string& name : allAssetNames().voices) {
        out.emplace(name, voiceMeasure(name));
    }
    return out;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return name;
}

class VoiceQuality : public testing::TestWithParam<std::string> {};

TEST_P(VoiceQuality, LengthAudibleAndUnclipped) {
    const VoiceMeasure& m = voiceMeasure(GetParam());
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_GE(m.seconds, 0.3);
    EXPECT_LE(m.seconds, 6.0);
    EXPECT_GT(m.loudnessDb, -40.0) << "nearly silent";
    EXPECT_GE(m.activeSeconds, 0.1) << "too little speech";
    EXPECT_LT(m.fullScaleRun, 3) << "clipped";
}

TEST_P(VoiceQuality, KeepsItsFirstSoundAfterAQuietFadedStart) {
    const VoiceMeasure& m = voiceMeasure(GetParam());
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_GE(m.firstSoundSeconds, kMinPreRollSeconds) << "speech starts at once: its onset was cut";
    EXPECT_LE(m.firstSoundSeconds, kMaxPreRollSeconds) << "too long a silence before the word";
    EXPECT_LE(m.openingDb, kMaxOpeningDb) << "the first 10 ms are not quiet";
}

INSTANTIATE_TEST_SUITE_P(Voices, VoiceQuality, testing::ValuesIn(allAssetNames().voices), testName);

TEST(VoiceLoudness, AllWithinThreeDecibelsOfEachOther) {
    const auto measures = voiceMeasures();
    auto [quietest, loudest] = std::minmax_element(measures.begin(), measures.end(), [](const auto& a, const auto& b) {
        return a.second.loudnessDb < b.second.loudnessDb;
    });
    EXPECT_LE(loudest->second.loudnessDb - quietest->second.loudnessDb, 3.0)
        << "quietest " << quietest->first << " " << quietest->second.loudnessDb << " dB, loudest " << loudest->first
        << " " << loudest->second.loudnessDb << " dB";
}

double medianVoiceLoudness() {
    std::vector<double> levels;
    for (const auto& [name, m] : voiceMeasures()) {
        levels.push_back(m.loudnessDb);
    }
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() / 2];
}

double medianVoiceLufs() {
    std::vector<double> levels;
    for (const auto& [name, m] : voiceMeasures()) {
        levels.push_back(m.lufs);
    }
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() / 2];
}

// A grown-up's recorded take is levelled to the shipped voices' median; the pack must still sit there.
TEST(VoiceLoudness, MedianIsTheLevelTakesAreMadeTo) {
    EXPECT_NEAR(medianVoiceLufs(), engine::kShippedVoicesLufs, 0.25);
}

// Every effect may sound over a voice (a sparkle with the object's name, a chime with a level name).
class EffectUnderVoices : public testing::TestWithParam<std::string> {};

TEST_P(EffectUnderVoices, AtLeastEightLoudnessUnitsQuieterThanTheMedianVoice) {
    const DecodedAudio effect = decodeMp3(assetPath(GetParam()));
    ASSERT_TRUE(effect.ok()) << effect.error;
    const double median = medianVoiceLufs();
    EXPECT_LE(integratedLufs(effect.samples, effect.rate), median - 8.0) << "median voice " << median << " LUFS";
}

std::vector<std::string> effectNames() {
    std::vector<std::string> out;
    for (const std::string& name : allAssetNames().sounds) {
        if (name.find("Music") == std::string::npos) {
            out.push_back(name);
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectUnderVoices, testing::ValuesIn(effectNames()), testName);

class MusicUnderVoices : public testing::TestWithParam<std::string> {};

TEST_P(MusicUnderVoices, AtLeastSixDecibelsQuieter) {
    const DecodedAudio music = decodeMp3(assetPath(GetParam()));
    ASSERT_TRUE(music.ok()) << music.error;
    EXPECT_LE(activeRmsDb(music.samples, music.rate), medianVoiceLoudness() - 6.0);
    EXPECT_LT(longestFullScaleRun(music.samples), 3);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicUnderVoices, testing::Values("SplashMusic.mp3", "GameMusic.mp3"), testName);

TEST(GameMusicLoop, WrapsWithoutAClick) {
    const DecodedAudio music = decodeMp3(assetPath("GameMusic.mp3"));
    ASSERT_TRUE(music.ok()) << music.error;
    ASSERT_GT(music.samples.size(), 1000U);
    // A click is a jump at the wrap far larger than the steps the music itself makes.
    std::vector<float> steps;
    steps.reserve(music.samples.size());
    for (std::size_t i = 1; i < music.samples.size(); ++i) {
        steps.push_back(std::fabs(music.samples[i] - music.samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const float typical = steps[steps.size() * 999 / 1000];
    const float wrap = std::fabs(music.samples.front() - music.samples.back());
    EXPECT_LE(wrap, typical) << "wrap step " << wrap << " against 99.9th percentile step " << typical;
}

}  // namespace
}  // namespace content

namespace content {
namespace {

std::vector<float> tone(long rate, double frequency, double amplitude, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<double>(rate)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) /
                                                         static_cast<double>(rate)));
    }
    return out;
}

TEST(LoudnessMeasure, ReadsReferenceTonesAsTheStandardDoes) {
    // A full-scale 997 Hz sine reads -3.01 LUFS; 1 kHz at amplitude 0.1 reads -23.0; K-weighting takes
    // about 1.7 dB off a 100 Hz tone against 1 kHz.
    struct Case {
        long rate;
        double frequency;
        double amplitude;
        double lufs;
    };
    for (const Case& c :
         {Case{48000, 997.0, 1.0, -3.01}, Case{44100, 1000.0, 0.1, -23.0}, Case{44100, 100.0, 0.1, -24.83}}) {
        EXPECT_NEAR(integratedLufs(tone(c.rate, c.frequency, c.amplitude, 2.0), c.rate), c.lufs, 0.1)
            << c.frequency << " Hz at " << c.amplitude;
    }
}

TEST(LoudnessMeasure, SilenceIsGatedOut) {
    // 1 s of tone in 4 s: ungated, the pause would take 6 LU off; gated, only the blocks that overlap the
    // tone's end pull it down a little.
    std::vector<float> withPause = tone(44100, 1000.0, 0.1, 1.0);
    withPause.resize(withPause.size() * 4, 0.0F);
    EXPECT_NEAR(integratedLufs(withPause, 44100), -23.0, 1.0);
    EXPECT_LE(integratedLufs(std::vector<float>(44100, 0.0F), 44100), -100.0);
}

TEST(OnsetMeasure, FindsTheFirstSoundRelativeToThePeak) {
    std::vector<float> word(4410, 0.0F);  // 100 ms: silence, a quiet "f" at -40 dB from 30 ms, a vowel from 60 ms
    for (std::size_t i = 1323; i < word.size(); ++i) {
        word[i] = (i < 2646 ? 0.01F : 1.0F) * ((i % 2 == 0) ? 1.0F : -1.0F);
    }
    EXPECT_NEAR(secondsToFirstSound(word, 44100, -45.0), 0.03, 0.001);
    EXPECT_NEAR(secondsToFirstSound(word, 44100, -30.0), 0.06, 0.001);
    EXPECT_LE(openingLevelDb(word, 44100, 0.01), -100.0);
}

}  // namespace
}  // namespace content
