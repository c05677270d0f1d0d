// The SDL2_mixer audio backend on SDL's dummy audio device: music channel, overlapping effects, volumes, pause
// and resume, missing files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/backends/sdl_mixer_audio.h"
#include "engine/log.h"
#include "tests/visual/fixtures.h"

namespace engine {
namespace {

// Plays generated tones through the real SdlMixerAudio and reads back its counts, its mixer
// volumes and the captured log. SetUp points the process-wide asset root and log sink at this
// fixture before opening the audio, and TearDown restores them once the audio is gone. If the
// device does not open, the test is skipped.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A device that consumes sound without a sound card, so the mixer runs the same everywhere.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        previousRoot_ = assetRoot();
        setAssetRoot(assets_.path().string());
        // Long enough that nothing ends while a test looks at it.
        visual::writeToneWav(assets_.path() / "tone.wav", 6.0, 440.0);
        visual::writeToneWav(assets_.path() / "music.wav", 6.0, 220.0);
        // The tag and message arrive as views, so they are copied into strings that can outlast
        // the call.
        previousSink_ = setLogSink([this](LogPriority, std::string_view tag, std::string_view message) {
            logLines_.push_back(std::string(tag) + ": " + std::string(message));
        });
        // SDL picks its driver when audio is opened, so the environment variable has to be set
        // before this object is built.
        audio_ = std::make_unique<SdlMixerAudio>();
        // A skip here leaves out the test body, but TearDown still runs, so the root and sink are
        // restored in that case too.
        if (!audio_->isOpen()) {
            GTEST_SKIP() << "SDL's dummy audio device could not be opened";
        }
        // Drops what was logged while opening, so tests count only lines caused by their own
        // calls.
        logLines_.clear();
    }

    void TearDown() override {
        // The audio goes first, while its files and the capturing sink still exist. The sink holds
        // a pointer to this fixture, so it must be replaced before the fixture is destroyed.
        audio_.reset();
        setLogSink(previousSink_);
        setAssetRoot(previousRoot_);
    }

    // Counts lines, not occurrences: a line that names the file twice counts once.
    [[nodiscard]] std::size_t linesNaming(const std::string& file) const {
        std::size_t n = 0;
        for (const std::string& line : logLines_) {
            n += line.find(file) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    visual::TempDir assets_;
    std::string previousRoot_;
    LogSink previousSink_;
    std::vector<std::string> logLines_;
    std::unique_ptr<SdlMixerAudio> audio_;
};

TEST_F(MixerAudioTest, ATinyMusicVolumeKeepsTheMusicPlaying) {
    audio_->playMusic("music.wav", true);
    ASSERT_TRUE(audio_->isMusicPlaying());
    const float tiny = std::numeric_limits<float>::min();  // 1.17549435e-38, the background volume
    audio_->setMusicVolume(tiny);
    // An exact comparison is right here: the volume must come back as it was set, not as rounded
    // to the mixer's steps.
    EXPECT_EQ(audio_->musicVolume(), tiny);
    // The mixer's volumes are whole numbers from 0 to 128, so this tiny volume ends up as 0. Zero
    // volume must not be taken for stopped music.
    EXPECT_EQ(audio_->mixerMusicVolume(), 0);
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->setMusicVolume(1.0F);
    EXPECT_EQ(audio_->mixerMusicVolume(), 128);
    EXPECT_TRUE(audio_->isMusicPlaying());
}

TEST_F(MixerAudioTest, MusicPausesResumesAndStops) {
    audio_->playMusic("music.wav", true);
    audio_->pauseMusic();
    EXPECT_TRUE(audio_->isMusicPaused());
    audio_->resumeMusic();
    EXPECT_FALSE(audio_->isMusicPaused());
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST_F(MixerAudioTest, ANewTrackReplacesTheOldOneOnTheSingleMusicChannel) {
    audio_->playMusic("music.wav", true);
    // Started without stopping the first track, which loops and would otherwise go on.
    audio_->playMusic("tone.wav", false);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->activeEffectCount(), 0) << "music never takes an effect channel";
}

TEST_F(MixerAudioTest, EffectsOverlapInsteadOfCuttingEachOtherOff) {
    std::vector<unsigned> ids;
    ids.reserve(3);
    for (int i = 0; i < 3; ++i) {
        // The second argument is the loop flag and the last is the gain; a result of 0 means that
        // nothing was played.
        ids.push_back(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F));
    }
    EXPECT_NE(ids[0], 0U);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_EQ(audio_->activeEffectCount(), 3);
}

TEST_F(MixerAudioTest, AKeptTakePlaysFromMemoryBesideTheEffectsAndNotTheShippedFile) {
    MonoSound take;
    take.rate = 16000;  // a take's rate, not the device's: the mixer converts it
    // 64000 samples at 16000 a second make a take of 4 s, long enough to be still sounding when
    // the effects are counted.
    take.samples.assign(std::size_t{16000} * 4, 0.25F);
    const unsigned effect = audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F);
    // No file has this name, so any attempt to load it would leave a log line that names it.
    const unsigned played = audio_->playTake("NotInTheAssets.mp3", take);
    EXPECT_NE(played, 0U);
    EXPECT_NE(played, effect);
    EXPECT_EQ(audio_->activeEffectCount(), 2);
    EXPECT_EQ(linesNaming("NotInTheAssets.mp3"), 0U);  // the shipped file was never looked for
    EXPECT_FALSE(audio_->keepsSound("NotInTheAssets.mp3"));
}

TEST_F(MixerAudioTest, MoreEffectsThanChannelsStillAllPlay) {
    // Nine more than the initial channels, so the mixer has to add channels while the earlier
    // effects sound.
    const int wanted = SdlMixerAudio::kInitialChannels + 9;
    for (int i = 0; i < wanted; ++i) {
        ASSERT_NE(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F), 0U) << "effect " << i;
    }
    EXPECT_EQ(audio_->activeEffectCount(), wanted);
    // At least as many, not exactly: the test leaves open by how much the channels grow at a time.
    EXPECT_GE(audio_->channelCount(), wanted);
}

TEST_F(MixerAudioTest, PauseAllAndResumeAllReachEveryEffect) {
    for (int i = 0; i < 4; ++i) {
        // The first effect loops and the others play once, so pausing must reach both kinds.
        audio_->playEffect("tone.wav", i == 0, 1.0F, 0.0F, 1.0F);
    }
    audio_->pauseAllEffects();
    EXPECT_EQ(audio_->pausedEffectCount(), 4);
    audio_->resumeAllEffects();
    EXPECT_EQ(audio_->pausedEffectCount(), 0);
    EXPECT_EQ(audio_->activeEffectCount(), 4);
}

TEST_F(MixerAudioTest, EffectVolumeIsTheEffectsVolumeTimesTheGain) {
    const unsigned quiet = audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 0.5F);
    const unsigned full = audio_->playEffect("tone.wav", false, 1.0F, -1.0F, 1.0F);
    // Mixer volume is gain x effects volume x 128: 0.5 x 1 x 128 = 64.
    EXPECT_EQ(audio_->mixerEffectVolume(quiet), 64);
    EXPECT_EQ(audio_->mixerEffectVolume(full), 128);
    // The change must reach effects that are already playing: 0.5 x 0.5 x 128 = 32 for the quiet
    // one and 64 for the full one.
    audio_->setEffectsVolume(0.5F);
    EXPECT_EQ(audio_->effectsVolume(), 0.5F);
    EXPECT_EQ(audio_->mixerEffectVolume(quiet), 32);
    EXPECT_EQ(audio_->mixerEffectVolume(full), 64);
    audio_->setEffectsVolume(std::numeric_limits<float>::min());
    EXPECT_EQ(audio_->mixerEffectVolume(full), 0);
    EXPECT_EQ(audio_->activeEffectCount(), 2) << "silenced effects go on playing";
    audio_->setEffectsVolume(1.0F);
    // The full volume returns because it is worked out again from the effect's gain, not from the
    // mixer's 0.
    EXPECT_EQ(audio_->mixerEffectVolume(full), 128);
}

TEST_F(MixerAudioTest, DecodedSoundsBeyondTheBudgetGoOnlyOnceSilent) {
    visual::writeToneWav(assets_.path() / "other.wav", 6.0, 660.0);
    visual::writeToneWav(assets_.path() / "third.wav", 6.0, 880.0);
    visual::writeToneWav(assets_.path() / "fourth.wav", 6.0, 990.0);
    // With no room at all, a decoded sound stays only for as long as a channel holds it.
    audio_->setSoundBudget(0);
    ASSERT_NE(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    ASSERT_NE(audio_->playEffect("other.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->keptSoundCount(), 2U) << "both are sounding: neither may go";
    audio_->pauseAllEffects();
    ASSERT_NE(audio_->playEffect("third.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->keptSoundCount(), 3U) << "paused sounds are still held by their channels";

    // Halts the channels through SDL_mixer itself, so the audio object is not told by any call of
    // its own.
    Mix_HaltChannel(-1);  // every effect ends
    ASSERT_NE(audio_->playEffect("other.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->keptSoundCount(), 3U) << "nothing new decoded: nothing let go";
    // Decoding a new file triggers the trim: tone and third are silent and go, while other is
    // sounding and stays beside fourth.
    ASSERT_NE(audio_->playEffect("fourth.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(audio_->keptSoundCount(), 2U) << "the silent ones went; the one sounding stayed";
    ASSERT_NE(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F), 0U) << "decoded again after going";
    EXPECT_EQ(audio_->keptSoundCount(), 3U);
    EXPECT_EQ(audio_->activeEffectCount(), 3);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(MixerAudioTest, WithinTheBudgetEverySoundStaysDecoded) {
    // Half a second is enough, since this test looks at what is kept, not at what is still
    // sounding.
    visual::writeToneWav(assets_.path() / "other.wav", 0.5, 660.0);
    ASSERT_NE(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    Mix_HaltChannel(-1);
    ASSERT_NE(audio_->playEffect("other.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    // The tone has ended, yet it stays decoded because the default budget has room for both.
    EXPECT_EQ(audio_->keptSoundCount(), 2U);
    EXPECT_LE(audio_->keptSoundBytes(), SdlMixerAudio::kDefaultSoundBudgetBytes);
}

TEST_F(MixerAudioTest, AMissingFileIsLoggedOnceAndIsSilent) {
    EXPECT_EQ(audio_->playEffect("Nowhere.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    // The second try fails as well but adds no line, so an effect requested over and over does not
    // flood the log.
    EXPECT_EQ(audio_->playEffect("Nowhere.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(linesNaming("Nowhere.mp3"), 1U);
    audio_->playMusic("NoMusic.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(linesNaming("NoMusic.mp3"), 1U);
    EXPECT_EQ(audio_->activeEffectCount(), 0);
    // Sound that exists still plays afterwards.
    EXPECT_NE(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F), 0U);
}

TEST_F(MixerAudioTest, AFileThatIsNotSoundIsLoggedAndSilent) {
    {
        // The inner scope closes the stream, so the text is on disk before the file is opened as
        // sound.
        std::ofstream junk(assets_.path() / "Junk.mp3", std::ios::binary);
        junk << "this is not a sound file";
    }
    EXPECT_EQ(audio_->playEffect("Junk.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
    EXPECT_EQ(linesNaming("Junk.mp3"), 1U);
}

TEST_F(MixerAudioTest, EndReleasesEverythingAndLaterCallsAreHarmless) {
    audio_->playMusic("music.wav", true);
    audio_->playEffect("tone.wav", true, 1.0F, 0.0F, 1.0F);
    // Called while the music and a looping effect are still playing, so neither has to be stopped
    // beforehand.
    audio_->end();
    EXPECT_FALSE(audio_->isOpen());
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->playEffect("tone.wav", false, 1.0F, 0.0F, 1.0F), 0U);
    // With the device closed the volume is still remembered and can be read back.
    audio_->setMusicVolume(0.5F);
    EXPECT_EQ(audio_->musicVolume(), 0.5F);
    audio_->end();
}

/// Sounds kept decoded under a small budget. Halting every channel stands in for sounds having ended.
class KeptSoundsTest : public MixerAudioTest {
protected:
    void SetUp() override {
        MixerAudioTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before audio_ is used.
        if (IsSkipped()) {
            return;
        }
        // Equal length and equal format make the three sounds the same size once decoded, so the
        // budget can be counted in sounds.
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            visual::writeToneWav(assets_.path() / name, 1.0, 330.0);
        }
        audio_->playEffect("a.wav", false, 1.0F, 0.0F, 1.0F);
        // Only a.wav has been decoded so far, so the total is the size of one sound.
        oneSound_ = audio_->keptSoundBytes();
        ASSERT_GT(oneSound_, 0U);
        Mix_HaltChannel(-1);
        // Two and a half sounds: two fit and a third goes over. Multiplying before dividing keeps
        // the half, which 5 / 2 alone would lose in whole numbers.
        audio_->setSoundBudget(oneSound_ * 5 / 2);  // room for two
    }

    void play(const char* name, bool loop = false) { audio_->playEffect(name, loop, 1.0F, 0.0F, 1.0F); }

    std::size_t oneSound_ = 0;
};

TEST_F(KeptSoundsTest, TheSoundPlayedLongestAgoGoesWhenTheBudgetIsFull) {
    play("b.wav");
    Mix_HaltChannel(-1);
    // Three sounds exceed the budget of two and a half. All but c are silent, and a, last played
    // in SetUp, is the oldest.
    play("c.wav");
    EXPECT_FALSE(audio_->keepsSound("a.wav"));
    EXPECT_TRUE(audio_->keepsSound("b.wav"));
    EXPECT_TRUE(audio_->keepsSound("c.wav"));
    EXPECT_EQ(audio_->keptSoundBytes(), 2 * oneSound_);
    EXPECT_LE(audio_->keptSoundBytes(), audio_->soundBudget());
}

TEST_F(KeptSoundsTest, PlayingASoundAgainKeepsIt) {
    play("b.wav");
    // Already decoded, so this adds no bytes; it only makes b the one played longest ago.
    play("a.wav");  // a is played again after b
    Mix_HaltChannel(-1);
    play("c.wav");
    EXPECT_TRUE(audio_->keepsSound("a.wav"));
    EXPECT_FALSE(audio_->keepsSound("b.wav"));
    EXPECT_TRUE(audio_->keepsSound("c.wav"));
}

TEST_F(KeptSoundsTest, ASoundingEffectIsNeverLetGo) {
    play("a.wav", true);  // loops until halted
    play("b.wav", true);
    // The total is now three sounds, over budget, but a and b are still looping, so it stays over
    // rather than cutting one off.
    play("c.wav");
    EXPECT_TRUE(audio_->keepsSound("a.wav"));
    EXPECT_TRUE(audio_->keepsSound("b.wav"));
    EXPECT_TRUE(audio_->keepsSound("c.wav"));
    EXPECT_EQ(audio_->activeEffectCount(), 3) << "nothing that sounds is cut off";
    Mix_HaltChannel(-1);
    // Lowering the budget trims at once, without another sound being played: with room for one, a
    // and b go.
    audio_->setSoundBudget(oneSound_);  // the next trim finds them all ended
    EXPECT_EQ(audio_->keptSoundCount(), 1U);
    EXPECT_TRUE(audio_->keepsSound("c.wav")) << "the most recently played stays";
}

}  // namespace
}  // namespace engine
