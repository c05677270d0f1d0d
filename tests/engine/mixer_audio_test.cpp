// The engine's audio backend through the game's audio calls, on the game's MP3 files, pulled by the test as a
// device would pull it: overlap, volumes, pause and resume, music, missing and damaged files, and end.

#include "engine/sound/mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sound_fixtures.h"

namespace {

using engine::MixerAudio;

/// A device the test drives: it keeps the pull it is given, or refuses to open.
class TestDevice final : public engine::AudioDevice {
public:
    // The pull is put in a variable of the test, because the device itself is handed over to the
    // MixerAudio and is then out of the test's reach.
    TestDevice(bool opens, Pull* pull) : opens_(opens), pull_(pull) {}
    // A device that refuses leaves the test's pull untouched, so only the returned false tells the
    // caller that it did not open.
    bool start(Pull pull) override {
        if (opens_) {
            *pull_ = std::move(pull);
        }
        return opens_;
    }
    // Emptying the pull is what lets a test see that the device was stopped.
    void stop() override { *pull_ = nullptr; }

private:
    bool opens_;
    Pull* pull_;
};

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"TapItem.mp3", "Sparkle_1.mp3", "GameMusic.mp3", "SplashMusic.mp3"}) {
            // The members, audio_ among them, are built before SetUp runs, so the files only
            // appear after the backend exists and have to be found when a sound is asked for.
            scratch_.copy(name, name);
        }
    }

    /// The next `frames` frames of the mix.
    std::vector<std::int16_t> pull(std::size_t frames) {
        // A frame is a left and a right sample side by side, so the buffer holds two values for
        // each frame.
        std::vector<std::int16_t> out(frames * 2);
        audio_->pull(out.data(), frames);
        return out;
    }

    static int loudest(const std::vector<std::int16_t>& samples) {
        int most = 0;
        for (const std::int16_t s : samples) {
            // Taken as an int, since the size of -32768 does not fit in a 16-bit sample.
            most = std::max(most, std::abs(static_cast<int>(s)));
        }
        return most;
    }

    // Declared before audio_, so the scratch files and the log outlive the backend that uses them.
    soundtest::ScratchAssets scratch_;
    soundtest::LogLines log_;
    // Built without a device, so nothing is mixed until the test pulls, and positions move by
    // exactly the frames asked for.
    std::unique_ptr<MixerAudio> audio_ = std::make_unique<MixerAudio>();
};

TEST_F(MixerAudioTest, EffectsOverlapEachWithItsOwnIdAndEndWithTheirSound) {
    std::vector<unsigned> ids;
    ids.reserve(40);
    for (int i = 0; i < 40; ++i) {
        ids.push_back(audio_->playEffect("Sparkle_1.mp3", false, 1.0F, 0.0F, 1.0F));
    }
    // Sorting brings a 0, the id of an effect that did not start, to the front and puts equal ids
    // side by side, where std::unique would find them.
    std::sort(ids.begin(), ids.end());
    EXPECT_NE(ids.front(), 0U);
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(audio_->activeEffectCount(), 40U);
    EXPECT_GT(loudest(pull(44100)), 0);
    pull(std::size_t{2} * 44100);  // the sparkle lasts well under three seconds
    EXPECT_EQ(audio_->activeEffectCount(), 0U);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(MixerAudioTest, EffectLevelsAreTheEffectsVolumeTimesTheGainAndPan) {
    // The last argument is the gain and the one before it the pan. A pan of 0 leaves both sides at
    // the full gain, here 0.5 each, while -1 silences the right side and keeps the left whole.
    const unsigned quiet = audio_->playEffect("TapItem.mp3", true, 1.0F, 0.0F, 0.5F);
    const unsigned left = audio_->playEffect("TapItem.mp3", true, 1.0F, -1.0F, 1.0F);
    EXPECT_FLOAT_EQ(audio_->effectLevels(quiet)->left, 0.5F);
    EXPECT_FLOAT_EQ(audio_->effectLevels(left)->right, 0.0F);
    audio_->setEffectsVolume(0.5F);
    EXPECT_EQ(audio_->effectsVolume(), 0.5F);
    // Volume times gain: 0.5 * 0.5 = 0.25 for the quiet effect, and 0.5 * 1 = 0.5 on the left side
    // of the other. A new volume reaches effects that are already playing.
    EXPECT_FLOAT_EQ(audio_->effectLevels(quiet)->right, 0.25F);
    EXPECT_FLOAT_EQ(audio_->effectLevels(left)->left, 0.5F);
    // The smallest normal float, about 1.2e-38, is above zero but brings every 16-bit sample down
    // to 0. It mutes without being the number zero.
    audio_->setEffectsVolume(std::numeric_limits<float>::min());
    EXPECT_EQ(loudest(pull(1024)), 0);
    EXPECT_EQ(audio_->activeEffectCount(), 2U) << "silenced effects go on playing";
    audio_->setEffectsVolume(1.0F);
    EXPECT_GT(loudest(pull(4096)), 0);
}

TEST_F(MixerAudioTest, PauseAllAndResumeAllReachEveryEffect) {
    for (int i = 0; i < 4; ++i) {
        // Only the first of the four loops.
        audio_->playEffect("TapItem.mp3", i == 0, 1.0F, 0.0F, 1.0F);
    }
    audio_->pauseAllEffects();
    EXPECT_EQ(audio_->pausedEffectCount(), 4U);
    // This second is long enough to end the three that do not loop, as the pull after the resume
    // shows. Four still being active after the resume therefore proves that their positions stood
    // still.
    EXPECT_EQ(loudest(pull(44100)), 0);
    audio_->resumeAllEffects();
    EXPECT_EQ(audio_->pausedEffectCount(), 0U);
    EXPECT_EQ(audio_->activeEffectCount(), 4U) << "nothing moved while paused";
    pull(44100);
    EXPECT_EQ(audio_->activeEffectCount(), 1U) << "the looping one goes on";
}

TEST_F(MixerAudioTest, OneMusicTrackPlaysPausesResumesAndStops) {
    audio_->playMusic("SplashMusic.mp3", true);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_GT(loudest(pull(44100)), 0);
    audio_->pauseMusic();
    EXPECT_TRUE(audio_->isMusicPaused());
    EXPECT_EQ(loudest(pull(4096)), 0);
    audio_->resumeMusic();
    EXPECT_FALSE(audio_->isMusicPaused());
    audio_->setMusicVolume(std::numeric_limits<float>::min());
    EXPECT_EQ(audio_->musicVolume(), std::numeric_limits<float>::min());
    EXPECT_EQ(loudest(pull(4096)), 0);
    EXPECT_TRUE(audio_->isMusicPlaying()) << "a tiny volume keeps the music going";
    audio_->setMusicVolume(1.0F);
    // Started without stopping the first track: the new music takes the place of the old.
    audio_->playMusic("GameMusic.mp3", true);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->activeEffectCount(), 0U) << "music never takes an effect's place";
    audio_->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(loudest(pull(4096)), 0);
}

TEST_F(MixerAudioTest, MissingAndDamagedFilesAreOneLineEachAndSilent) {
    scratch_.write("Junk.mp3", soundtest::bytesOf("this is not a sound file"));
    EXPECT_EQ(audio_->playEffect("Nowhere.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    // The second try fails like the first but adds no line to the log, as the count of 1 below
    // shows.
    EXPECT_EQ(audio_->playEffect("Nowhere.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->playEffect("Junk.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    audio_->playMusic("SplashMusic.mp3", true);
    // The earlier track is playing at this point, so this checks that a failed start still ends
    // it.
    audio_->playMusic("NoMusic.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying()) << "a track that cannot play stops the one before";
    audio_->playMusic("NoMusic.mp3", true);
    EXPECT_EQ(log_.naming("Nowhere.mp3"), 1U);
    EXPECT_EQ(log_.naming("Junk.mp3"), 1U);
    EXPECT_EQ(log_.naming("NoMusic.mp3"), 1U);
    // Five failed calls on three bad files leave three lines: one for each file, not for each
    // call.
    EXPECT_EQ(log_.lines().size(), 3U);
    EXPECT_NE(audio_->playEffect("TapItem.mp3", false, 1.0F, 0.0F, 1.0F), 0U) << "sound that exists still plays";
}

TEST_F(MixerAudioTest, ADeviceThatPullsHearsTheMix) {
    engine::AudioDevice::Pull pull;
    audio_ = std::make_unique<MixerAudio>(std::make_unique<TestDevice>(true, &pull));
    // The device is started by the constructor, so the pull is there before any sound has been
    // asked for.
    ASSERT_TRUE(pull);
    EXPECT_TRUE(audio_->isPlaying());
    audio_->playEffect("Sparkle_1.mp3", false, 1.0F, 0.0F, 1.0F);
    std::vector<std::int16_t> out(std::size_t{2} * 44100);
    pull(out.data(), 44100);
    EXPECT_GT(loudest(out), 0);
    audio_->end();
    EXPECT_FALSE(pull) << "the device stopped pulling";
}

TEST_F(MixerAudioTest, WithoutADeviceNothingPlaysButDamagedFilesAreStillReported) {
    engine::AudioDevice::Pull pull;
    // The device refuses to open, which leaves the backend without an output for the rest of the
    // test.
    audio_ = std::make_unique<MixerAudio>(std::make_unique<TestDevice>(false, &pull));
    scratch_.write("Midi.mp3", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 0x60});
    EXPECT_FALSE(audio_->isPlaying());
    // The file is good, yet the id is 0 and no line is logged: having no device is not reported as
    // a fault of the file.
    EXPECT_EQ(audio_->playEffect("TapItem.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    audio_->playMusic("Midi.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    // The volume is kept and read back although there is no music to apply it to.
    audio_->setMusicVolume(0.25F);
    EXPECT_EQ(audio_->musicVolume(), 0.25F);
    EXPECT_EQ(log_.naming("Midi.mp3"), 1U);
    EXPECT_EQ(log_.lines().size(), 1U);
}

TEST_F(MixerAudioTest, EndReleasesEverythingAndLaterCallsAreHarmless) {
    audio_->playMusic("GameMusic.mp3", true);
    audio_->playEffect("TapItem.mp3", true, 1.0F, 0.0F, 1.0F);
    audio_->end();
    EXPECT_FALSE(audio_->isPlaying());
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->activeEffectCount(), 0U);
    EXPECT_EQ(audio_->bank().keptCount(), 0U);
    // After the end a play call returns 0, as for a sound that cannot start, and does not open the
    // backend again.
    EXPECT_EQ(audio_->playEffect("TapItem.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    audio_->setMusicVolume(0.5F);
    EXPECT_EQ(audio_->musicVolume(), 0.5F);
    audio_->end();
}

TEST_F(MixerAudioTest, AKeptSoundGoesOnlyOnceItHasStoppedSounding) {
    scratch_.copy("Sparkle_1.mp3", "Other.mp3");
    // With a budget of 0 nothing fits, so a sound stays in the bank only because it is still
    // sounding.
    audio_->bank().setBudget(0);
    ASSERT_NE(audio_->playEffect("Sparkle_1.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    ASSERT_NE(audio_->playEffect("Other.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->bank().keptCount(), 2U) << "both are sounding: neither may go";
    // Three seconds outlast both sparkles, which leaves them free to go by the time the next
    // effect has started.
    pull(std::size_t{3} * 44100);
    ASSERT_NE(audio_->playEffect("TapItem.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->bank().keptCount(), 1U) << "the ended ones went; the one sounding stayed";
    EXPECT_TRUE(audio_->bank().keeps("TapItem.mp3"));
}

}  // namespace

TEST_F(MixerAudioTest, AKeptTakePlaysFromMemoryAtTheMixRateAndTheShippedFileIsNeverRead) {
    engine::MonoSound take;
    take.rate = 16000;  // a microphone's rate, not the mix's: the take is resampled
    // 16000 samples at 16000 a second are one second, which becomes 44100 frames at the mix rate.
    // Played without resampling they would be over after about 0.36 s.
    take.samples.assign(std::size_t{16000}, 0.25F);
    const unsigned effect = audio_->playEffect("TapItem.mp3", false, 1.0F, 0.0F, 1.0F);
    const unsigned played = audio_->playTake("NotInTheAssets.mp3", take);
    EXPECT_NE(played, 0U);
    EXPECT_NE(played, effect);
    EXPECT_EQ(audio_->activeEffectCount(), 2U);
    // 0.9 s, or 39690 frames: past the end of the tap but short of the take's 44100.
    pull(std::size_t{44100} * 9 / 10);
    EXPECT_EQ(audio_->activeEffectCount(), 1U) << "the tap has ended; one second of take is still sounding";
    // These frames end at 41738, still inside the take, and with the tap gone the take is heard
    // alone.
    const std::vector<std::int16_t> tail = pull(2048);
    // 0.25 of full scale is 8191.75; the margin of 2 allows for rounding in the conversion and the
    // resampling.
    EXPECT_NEAR(tail[0], 0.25 * 32767, 2) << "the take's level reaches the mix";
    pull(44100);
    EXPECT_EQ(audio_->activeEffectCount(), 0U) << "one second of take at 16 kHz lasts one second";
    EXPECT_TRUE(log_.lines().empty()) << "the shipped file was never looked for";
}

TEST_F(MixerAudioTest, AnEmptyTakePlaysTheShippedVoice) {
    scratch_.copy("TapItem.mp3", "Lang_1_Level_2_5.mp3");
    // A take with no samples falls back to the file of the given name, so unlike in the test
    // before, that file has to exist.
    EXPECT_NE(audio_->playTake("Lang_1_Level_2_5.mp3", engine::MonoSound{}), 0U);
    EXPECT_EQ(audio_->activeEffectCount(), 1U);
}
