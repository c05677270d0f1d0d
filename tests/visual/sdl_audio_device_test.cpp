// SDL's audio device under the engine's mixer: it opens on SDL's dummy driver, and where no device can be opened
// the game is silent after one line.

#include "engine/backends/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/sound/mixer_audio.h"

namespace visual {
namespace {

/// Runs with SDL_AUDIODRIVER set to one driver and the log lines kept.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void useDriver(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);  // NOLINT(concurrency-mt-unsafe): the tests run on one thread
    }
    void SetUp() override {
        previous_ = engine::setLogSink([this](engine::LogPriority, std::string_view tag, std::string_view message) {
            if (tag == "audio") {
                lines_.emplace_back(message);
            }
        });
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");  // NOLINT(concurrency-mt-unsafe)
        engine::setLogSink(previous_);
    }

    engine::LogSink previous_;
    std::vector<std::string> lines_;
};

TEST_F(SdlAudioDeviceTest, OpensOnTheDummyDriverAndClosesAtTheEnd) {
    useDriver("dummy");
    auto audio = std::make_unique<engine::MixerAudio>(std::make_unique<engine::SdlAudioDevice>());
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_TRUE(lines_.empty());
    audio->end();
    EXPECT_FALSE(audio->isPlaying());
    audio->end();
}

TEST_F(SdlAudioDeviceTest, WithoutADeviceTheGameIsSilentAfterOneLine) {
    useDriver("pomvilla-no-such-driver");
    auto audio = std::make_unique<engine::MixerAudio>(std::make_unique<engine::SdlAudioDevice>());
    EXPECT_FALSE(audio->isPlaying());
    ASSERT_EQ(lines_.size(), 1U);
    EXPECT_NE(lines_[0].find("playing silently"), std::string::npos) << lines_[0];
    EXPECT_EQ(audio->playEffect("TapItem.mp3", false, 1.0F, 0.0F, 1.0F), 0U);
}

}  // namespace
}  // namespace visual
