// ALSA's messages reach the engine's log: one line each, or one line in all while a summary gathers them.

#include "engine/backends/alsa_messages.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace visual {
namespace {

/// Asks ALSA for a device that does not exist, which makes it complain; the open fails either way.
void openMissingDevice() {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "pomvilla_no_such_device", SND_PCM_STREAM_PLAYBACK, 0) == 0) {
        snd_pcm_close(pcm);
    }
}

class AlsaMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::setLogSink([this](engine::LogPriority, std::string_view tag, std::string_view message) {
            lines_.push_back(std::string(tag) + ": " + std::string(message));
        });
        engine::routeAlsaMessagesToLog();
    }
    void TearDown() override { engine::setLogSink(previous_); }

    engine::LogSink previous_;
    std::vector<std::string> lines_;
};

TEST_F(AlsaMessagesTest, EachMessageIsALogLine) {
    openMissingDevice();
    ASSERT_FALSE(lines_.empty());
    for (const std::string& line : lines_) {
        EXPECT_EQ(line.rfind("alsa: ", 0), 0U) << line;
    }
}

TEST_F(AlsaMessagesTest, ASummaryGathersThemIntoOneLine) {
    openMissingDevice();
    const std::size_t alone = lines_.size();
    lines_.clear();
    {
        const engine::AlsaMessageSummary summary;
        openMissingDevice();
        openMissingDevice();
        EXPECT_TRUE(lines_.empty()) << "nothing is logged while it gathers";
    }
    ASSERT_EQ(lines_.size(), 1U);
    EXPECT_NE(lines_[0].find("(and " + std::to_string(2 * alone - 1) + " more messages)"), std::string::npos)
        << lines_[0];
}

}  // namespace
}  // namespace visual
