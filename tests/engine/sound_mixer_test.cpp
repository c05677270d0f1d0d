// The mixer on sounds made in the test: levels, pan, overlap, ends and loops, pitch, pause and the music channel.

#include "engine/sound/sound_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using engine::PcmSound;
using engine::SoundMixer;

/// A sound of `frames` frames whose left and right samples are `left(i)` and `right(i)`.
template <typename Left, typename Right>
std::shared_ptr<const PcmSound> makeSound(std::size_t frames, Left left, Right right) {
    // Samples are interleaved, left then right, so a sound of n frames holds 2n samples.
    auto s = std::make_shared<PcmSound>();
    for (std::size_t i = 0; i < frames; ++i) {
        s->samples.push_back(static_cast<std::int16_t>(left(i)));
        s->samples.push_back(static_cast<std::int16_t>(right(i)));
    }
    return s;
}

std::shared_ptr<const PcmSound> constant(std::size_t frames, int value) {
    return makeSound(
        frames, [value](std::size_t) { return value; }, [value](std::size_t) { return value; });
}

// The value tells the position and the sign tells the side: frame 20 is 200 on the left and -200
// on the right. Past frame 3276 the values would no longer fit a 16-bit sample.
std::shared_ptr<const PcmSound> ramp(std::size_t frames) {
    return makeSound(
        frames, [](std::size_t i) { return 10 * static_cast<int>(i); },
        [](std::size_t i) { return -10 * static_cast<int>(i); });
}

std::vector<std::int16_t> mix(SoundMixer& m, std::size_t frames) {
    // The buffer starts out full of a value no test expects, so a mixer that left frames
    // unwritten, or added to what was there, would be caught where a test expects silence.
    std::vector<std::int16_t> out(frames * 2, 12345);
    m.mix(out.data(), frames);
    return out;
}

std::int16_t leftAt(const std::vector<std::int16_t>& out, std::size_t frame) {
    return out[2 * frame];
}

std::int16_t rightAt(const std::vector<std::int16_t>& out, std::size_t frame) {
    return out[2 * frame + 1];
}

/// Music made in the test: a count of frames whose samples are the frame's number, read again after a rewind.
class CountingStream final : public engine::PcmStream {
public:
    // The counter belongs to the test and may be null; the stream only adds to it.
    explicit CountingStream(std::size_t length, int* rewinds = nullptr) : length_(length), rewinds_(rewinds) {}
    std::size_t read(std::int16_t* out, std::size_t frames) override {
        std::size_t n = 0;
        // Near the end fewer frames come back than were asked for, and then 0, which is how the
        // mixer learns that the track is over. Numbering from 1 keeps the first frame apart from
        // silence.
        for (; n < frames && at_ < length_; ++n, ++at_) {
            out[2 * n] = static_cast<std::int16_t>(at_ + 1);
            out[2 * n + 1] = static_cast<std::int16_t>(at_ + 1);
        }
        return n;
    }
    bool rewind() override {
        at_ = 0;
        if (rewinds_ != nullptr) {
            ++*rewinds_;
        }
        return true;
    }

private:
    std::size_t length_;
    std::size_t at_ = 0;
    int* rewinds_;
};

struct LevelCase {
    float gain;
    float pan;
    float effectsVolume;
    int left;
    int right;
};

// Panning lowers one side and never raises the other: pan 0.25 leaves the right at 1000 and brings
// the left to 1000 * 0.75 = 750. Values out of range are held to the nearest limit, so gain 2 acts
// as 1, gain -1 as 0 and pan 7 as 1.
TEST(SoundMixer, AnEffectSoundsAtTheVolumeTimesItsGainPannedByLoweringTheFarSide) {
    // The smallest normal positive float: above zero, yet too small for any sample to come out as
    // more than 0.
    const float tiny = std::numeric_limits<float>::min();
    const std::vector<LevelCase> cases = {
        {1.0F, 0.0F, 1.0F, 1000, 1000}, {0.5F, 0.0F, 1.0F, 500, 500},   {1.0F, -1.0F, 1.0F, 1000, 0},
        {1.0F, 1.0F, 1.0F, 0, 1000},    {1.0F, -0.5F, 1.0F, 1000, 500}, {1.0F, 0.25F, 1.0F, 750, 1000},
        {2.0F, 0.0F, 1.0F, 1000, 1000}, {1.0F, 0.0F, 0.5F, 500, 500},   {0.5F, 0.0F, 0.5F, 250, 250},
        {1.0F, 7.0F, 1.0F, 0, 1000},    {1.0F, 0.0F, tiny, 0, 0},       {-1.0F, 0.0F, 1.0F, 0, 0},
    };
    for (const LevelCase& c : cases) {
        SoundMixer m;
        m.setEffectsVolume(c.effectsVolume);
        const unsigned id = m.play({constant(100, 1000), false, 1.0F, c.pan, c.gain});
        ASSERT_NE(id, 0U);
        // Ten of the 100 frames are mixed, so the effect cannot have ended by itself when the
        // count is checked below.
        const auto out = mix(m, 10);
        EXPECT_EQ(out[0], c.left) << c.gain << " " << c.pan << " " << c.effectsVolume;
        EXPECT_EQ(out[1], c.right) << c.gain << " " << c.pan << " " << c.effectsVolume;
        EXPECT_EQ(m.effectCount(), 1U) << "a silent effect still plays";
    }
}

TEST(SoundMixer, EffectsOverlapAndTheSumIsHeldToTheSampleRange) {
    SoundMixer m;
    m.play({constant(100, 1000)});
    m.play({constant(100, 2000)});
    EXPECT_EQ(mix(m, 1)[0], 3000);
    m.play({constant(100, 30000)});
    m.play({constant(100, -30000), false, 1.0F, 1.0F});  // right only
    // The left sum is 1000 + 2000 + 30000 = 33000, held to 32767. The right reaches 33000 - 30000
    // = 3000, which shows that the limit applies to the finished sum: limiting after each effect
    // would give 2767.
    const auto out = mix(m, 1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 3000);
    EXPECT_EQ(m.effectCount(), 4U);
}

TEST(SoundMixer, AnEffectEndsWithItsSoundAndALoopGoesRound) {
    SoundMixer m;
    // Opposite pans keep the two effects apart, so one buffer shows both.
    m.play({ramp(100), false, 1.0F, -1.0F});                        // left side only
    const unsigned looped = m.play({ramp(100), true, 1.0F, 1.0F});  // right side only
    auto out = mix(m, 150);
    EXPECT_EQ(leftAt(out, 99), 990);
    EXPECT_EQ(leftAt(out, 100), 0) << "the effect has ended";
    EXPECT_EQ(rightAt(out, 99), -990);
    EXPECT_EQ(rightAt(out, 100), 0) << "the loop starts again";
    // Frame 149 is frame 49 of the second round.
    EXPECT_EQ(rightAt(out, 149), -490);
    EXPECT_EQ(m.effectCount(), 1U);
    EXPECT_TRUE(m.effectLevels(looped));
}

TEST(SoundMixer, PitchReadsTheSoundFasterOrSlower) {
    SoundMixer fast;
    fast.play({ramp(100), false, 2.0F});
    // Output frame n reads source frame 2n: 10 gives 200 and 49 gives 980, while 50 would need
    // frame 100, one past the end.
    auto out = mix(fast, 60);
    EXPECT_EQ(leftAt(out, 10), 200);
    EXPECT_EQ(leftAt(out, 49), 980);
    EXPECT_EQ(leftAt(out, 50), 0) << "twice as fast, done in half the frames";
    EXPECT_EQ(fast.effectCount(), 0U);

    SoundMixer slow;
    slow.play({ramp(100), false, 0.5F});
    out = mix(slow, 21);
    EXPECT_EQ(leftAt(out, 20), 100);
    // Output frame 3 falls at source position 1.5, halfway between 10 and 20.
    EXPECT_EQ(leftAt(out, 3), 15) << "between two samples, on the line joining them";

    // A step of zero would never reach the end, a negative one would run backwards and NaN gives
    // no position at all, so each is played at pitch 1.
    for (const float odd : {0.0F, -2.0F, std::nanf("")}) {
        SoundMixer m;
        m.play({ramp(100), false, odd});
        out = mix(m, 11);
        EXPECT_EQ(leftAt(out, 10), 100) << odd << " plays at the recorded pitch";
    }
}

TEST(SoundMixer, PausedEffectsHoldTheirPlaceAndEffectsStartedLaterPlay) {
    SoundMixer m;
    m.play({ramp(100)});
    mix(m, 10);
    // The pause reaches only the effects playing at this moment. They add nothing and do not
    // advance until resumed.
    m.pauseAllEffects();
    EXPECT_EQ(m.pausedEffectCount(), 1U);
    EXPECT_EQ(mix(m, 5)[0], 0);
    m.play({constant(100, 7)});
    EXPECT_EQ(mix(m, 1)[0], 7);
    m.resumeAllEffects();
    EXPECT_EQ(m.pausedEffectCount(), 0U);
    EXPECT_EQ(mix(m, 1)[0], 100 + 7) << "the ramp goes on from frame 10";
}

TEST(SoundMixer, TheMusicLoopsOrEndsPausesAndIsReplaced) {
    SoundMixer m;
    int rewinds = 0;
    m.setMusic(std::make_unique<CountingStream>(4, &rewinds), true);
    // The four frames come out as 1 2 3 4 1 2 3 4 1 2, with a rewind after each full round, so the
    // next frame due is 3.
    auto out = mix(m, 10);
    EXPECT_EQ(leftAt(out, 3), 4);
    EXPECT_EQ(leftAt(out, 4), 1) << "round again";
    EXPECT_EQ(leftAt(out, 9), 2);
    EXPECT_EQ(rewinds, 2);
    m.pauseMusic();
    EXPECT_TRUE(m.musicPaused());
    EXPECT_EQ(mix(m, 1)[0], 0);
    m.resumeMusic();
    EXPECT_EQ(mix(m, 1)[0], 3) << "goes on where it paused";

    m.setMusicVolume(std::numeric_limits<float>::min());
    // This silent frame uses up the 4, which is why the next audible one is 1.
    EXPECT_EQ(mix(m, 1)[0], 0);
    EXPECT_TRUE(m.musicPlaying()) << "a tiny volume keeps the music going";
    m.setMusicVolume(1.0F);
    EXPECT_EQ(mix(m, 1)[0], 1) << "it went on while silent";

    // The replaced stream is handed back to the caller, who then owns it.
    const auto old = m.setMusic(std::make_unique<CountingStream>(3), false);
    EXPECT_NE(old, nullptr);
    out = mix(m, 5);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(leftAt(out, 3), 0);
    EXPECT_FALSE(m.musicPlaying()) << "a track that does not loop ends";
    EXPECT_EQ(m.effectCount(), 0U) << "music never takes an effect's place";
    // A track that has ended is still held until it is taken; the second call finds nothing left.
    EXPECT_NE(m.takeMusic(), nullptr);
    EXPECT_EQ(m.takeMusic(), nullptr);
}

// A looping track is rewound when it runs dry. If it is still empty straight after a rewind, the
// mixer has to end it, or a single mix call would never return.
TEST(SoundMixer, MusicThatGivesNothingEndsInsteadOfGoingRoundForEver) {
    SoundMixer m;
    int rewinds = 0;
    m.setMusic(std::make_unique<CountingStream>(0, &rewinds), true);
    mix(m, 100);
    EXPECT_FALSE(m.musicPlaying());
    EXPECT_EQ(rewinds, 1);
}

TEST(SoundMixer, RefusesAnEffectPastTheBoundAndOneWithoutSound) {
    SoundMixer m;
    for (std::size_t i = 0; i < SoundMixer::kMaxEffects; ++i) {
        // Looping effects never end by themselves, so every place stays taken.
        ASSERT_NE(m.play({constant(10, 1), true}), 0U);
    }
    // The newcomer is turned away with id 0, and no playing effect is dropped to make room.
    EXPECT_EQ(m.play({constant(10, 1)}), 0U);
    EXPECT_EQ(m.effectCount(), SoundMixer::kMaxEffects);
    // A fresh mixer has free places, so these two refusals come from the missing sound and the
    // sound without samples, not from the bound.
    SoundMixer other;
    EXPECT_EQ(other.play({nullptr}), 0U);
    EXPECT_EQ(other.play({std::make_shared<PcmSound>()}), 0U);
}

}  // namespace
