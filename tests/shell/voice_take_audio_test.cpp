// The game's sounds and the kept takes: a voice with a kept take plays the take while "our voices" is on, and
// every other sound, and every voice when the game's voices are chosen, plays exactly as before.
#include "shell/voice_take_audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/headless/trace.h"
#include "engine/recording_audio.h"
#include "shell/scene_helpers.h"
#include "shell/voice_takes.h"
#include "tests/support/take_signals.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives playSound against a recording audio backend, with one take kept beforehand, and checks
// what the backend was asked to play. SetUp replaces two things shared by the whole process, the
// audio backend and the store of takes, and TearDown has to undo both so that later tests don't
// inherit them.
class VoiceTakeAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<engine::RecordingAudio>();
        // Taken before the move gives ownership away. The pointer is good until TearDown puts the
        // previous backend back, which destroys this one.
        audio_ = recording.get();
        previous_ = engine::setAudio(std::move(recording));
        useVoiceTakes(std::make_unique<VoiceTakes>(std::make_unique<engine::FileStore>(folder_.path())));
        const std::vector<VoiceWord> words = voiceWords(1);
        ASSERT_TRUE(voiceTakes().keep(*findVoiceWord(words, "Lang_1_Level_2_5.mp3"), speech_).done);
    }
    void TearDown() override {
        useVoiceTakes(nullptr);
        engine::setAudio(std::move(previous_));
    }
    /// The trace lines of the effect plays so far.
    [[nodiscard]] std::string traced() const {
        std::ostringstream out;
        engine::TraceWriter trace(out);
        // Each call is stamped 0.0, so the text depends on the calls alone and can be compared
        // whole.
        for (const engine::AudioCall& c : audio_->calls()) {
            trace.audio(0.0, c);
        }
        return out.str();
    }

    testsupport::TempFolder folder_;
    engine::RecordingAudio* audio_ = nullptr;
    std::unique_ptr<engine::AudioBackend> previous_;
    engine::MonoSound speech_ = taketest::word(16000, 0.3, 0.5, 0.3, 0.3);
};

TEST_F(VoiceTakeAudioTest, AKeptTakePlaysInPlaceOfItsVoiceAndNothingElseChanges) {
    playSound("Lang_1_Level_2_5.mp3");
    playSound("Lang_1_Level_2_6.mp3");
    playSound("TapItem.mp3");
    // Only the first line ends in a take field; the others lack the field rather than showing
    // false. The file stays the shipped voice's name even when the take is played.
    EXPECT_EQ(traced(),
              "{\"t\":0.000,\"ev\":\"effect\",\"call\":\"play\",\"file\":\"Lang_1_Level_2_5.mp3\",\"loop\":false,"
              "\"pitch\":1,\"pan\":0,\"gain\":1,\"take\":true}\n"
              "{\"t\":0.000,\"ev\":\"effect\",\"call\":\"play\",\"file\":\"Lang_1_Level_2_6.mp3\",\"loop\":false,"
              "\"pitch\":1,\"pan\":0,\"gain\":1}\n"
              "{\"t\":0.000,\"ev\":\"effect\",\"call\":\"play\",\"file\":\"TapItem.mp3\",\"loop\":false,"
              "\"pitch\":1,\"pan\":0,\"gain\":1}\n");
}

TEST_F(VoiceTakeAudioTest, TheGamesVoicesPlayTheShippedVoice) {
    // The take itself stays in the store; only the switch changes.
    ASSERT_TRUE(voiceTakes().setOurVoices(false).done);
    playSound("Lang_1_Level_2_5.mp3");
    ASSERT_EQ(audio_->calls().size(), 1U);
    EXPECT_FALSE(audio_->calls()[0].take);
    EXPECT_EQ(audio_->calls()[0].file, "Lang_1_Level_2_5.mp3");
}

}  // namespace
