// Take preparation: a word recorded at any sensible level comes out levelled to the shipped voices, its silence
// cut to a short faded lead and tail; a take that cannot be made ready is refused with its reason.
#include "engine/take_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/loudness.h"
#include "tests/support/take_signals.h"

namespace {

using engine::TakeRefusal;

struct Level {
    long rate;
    double amplitude;
};

TEST(TakePreparation, LevelsWordsRecordedAtFourLevelsToTheShippedVoices) {
    for (const Level l : {Level{16000, 0.02}, Level{44100, 0.1}, Level{48000, 0.4}, Level{22050, 0.9}}) {
        const engine::PreparedTake t = engine::prepareTake(taketest::word(l.rate, 0.8, 0.6, 1.0, l.amplitude));
        ASSERT_TRUE(t.ok()) << l.amplitude << ": " << t.sentence;
        const double lufs = engine::integratedLufs(t.sound.samples, t.sound.rate);
        EXPECT_NEAR(lufs, engine::kShippedVoicesLufs, engine::kTakeLevelToleranceLu) << l.amplitude;
        EXPECT_EQ(t.sound.rate, l.rate);
        // The long silences are gone: what is left is the word with its lead and tail.
        EXPECT_LT(t.sound.seconds(), 0.6 + engine::kTakeLeadSeconds + engine::kTakeTailSeconds + 0.02);
        EXPECT_GT(t.sound.seconds(), 0.45);
        // No sample reaches full scale after levelling.
        for (const float s : t.sound.samples) {
            ASSERT_LT(std::fabs(s), 0.99F);
        }
    }
}

TEST(TakePreparation, StartsFromSilenceAndEndsInSilence) {
    const engine::PreparedTake t = engine::prepareTake(taketest::word(16000, 0.5, 0.5, 0.5, 0.3, 0.003));
    ASSERT_TRUE(t.ok()) << t.sentence;
    EXPECT_EQ(t.sound.samples.front(), 0.0F);
    EXPECT_EQ(t.sound.samples.back(), 0.0F);
    // The lead rises: its first 10 ms are far below the take's peak.
    float peak = 0.0F;
    for (const float s : t.sound.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    float opening = 0.0F;
    for (int i = 0; i < 160; ++i) {
        opening = std::max(opening, std::fabs(t.sound.samples[static_cast<std::size_t>(i)]));
    }
    EXPECT_LT(opening, peak * 0.1F);
}

struct Refused {
    const char* what = "";
    engine::MonoSound raw;
    TakeRefusal why = TakeRefusal::None;
};

engine::MonoSound clippedWord() {
    engine::MonoSound s = taketest::word(16000, 0.2, 0.5, 0.2, 1.6);
    for (float& v : s.samples) {
        v = std::clamp(v, -1.0F, 1.0F);
    }
    return s;
}

engine::MonoSound wordWithABang() {
    engine::MonoSound s = taketest::word(16000, 0.2, 0.5, 0.2, 0.01);
    s.samples[s.samples.size() / 2] = 0.95F;
    return s;
}

TEST(TakePreparation, RefusesWhatCannotBeMadeReadyAndSaysWhy) {
    const Refused cases[] = {
        {"nothing", engine::MonoSound{16000, {}}, TakeRefusal::Empty},
        {"silence", taketest::word(16000, 1.0, 0.0, 0.0, 0.0, 0.0), TakeRefusal::TooQuiet},
        {"room noise only", taketest::word(16000, 1.0, 0.0, 0.0, 0.0, 0.002), TakeRefusal::TooQuiet},
        {"a whisper", taketest::word(16000, 0.2, 0.5, 0.2, 0.004, 0.0), TakeRefusal::TooQuiet},
        {"clipped", clippedWord(), TakeRefusal::Clipped},
        {"a click", taketest::word(16000, 0.3, 0.05, 0.3, 0.5), TakeRefusal::TooShort},
        {"a speech", taketest::word(16000, 0.1, 6.0, 0.1, 0.5), TakeRefusal::TooLong},
        {"one bang in a quiet word", wordWithABang(), TakeRefusal::Uneven},
    };
    for (const Refused& c : cases) {
        const engine::PreparedTake t = engine::prepareTake(c.raw);
        EXPECT_EQ(t.refusal, c.why) << c.what;
        EXPECT_TRUE(t.sound.samples.empty()) << c.what;
        EXPECT_EQ(t.sentence, engine::refusalSentence(c.why)) << c.what;
        EXPECT_FALSE(t.sentence.empty()) << c.what;
    }
}

}  // namespace
