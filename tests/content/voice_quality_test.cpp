// The spoken voices are usable for a small child: a sensible length, audible, unclipped, one loudness;
// the music stays under them and the game music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "asset_names.h"
#include "audio_measure.h"
#include "mp3_decoder.h"

namespace content {
namespace {

struct VoiceMeasure {
    double seconds = 0.0;
    double loudnessDb = -120.0;
    double activeSeconds = 0.0;
    int fullScaleRun = 0;
    std::string error;
};

const std::map<std::string, VoiceMeasure>& voiceMeasures() {
    static const std::map<std::string, VoiceMeasure> measures = [] {
        std::map<std::string, VoiceMeasure> out;
        for (const std::string& name : allAssetNames().voices) {
            const DecodedAudio audio = decodeMp3(assetPath(name));
            VoiceMeasure m;
            m.error = audio.error;
            if (audio.ok()) {
                m.seconds = audio.seconds();
                m.loudnessDb = activeRmsDb(audio.samples, audio.rate);
                m.activeSeconds = content::activeSeconds(audio.samples, audio.rate);
                m.fullScaleRun = longestFullScaleRun(audio.samples);
            }
            out.emplace(name, m);
        }
        return out;
    }();
    return measures;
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
    const VoiceMeasure& m = voiceMeasures().at(GetParam());
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_GE(m.seconds, 0.3);
    EXPECT_LE(m.seconds, 6.0);
    EXPECT_GT(m.loudnessDb, -40.0) << "nearly silent";
    EXPECT_GE(m.activeSeconds, 0.1) << "too little speech";
    EXPECT_LT(m.fullScaleRun, 3) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Voices, VoiceQuality, testing::ValuesIn(allAssetNames().voices), testName);

TEST(VoiceLoudness, AllWithinThreeDecibelsOfEachOther) {
    const auto& measures = voiceMeasures();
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
