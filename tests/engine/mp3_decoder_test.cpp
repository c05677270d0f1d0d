// Decoding the game's MP3 files to the mix format, whole and as a stream, within a bound on the length.

#include "engine/sound/mp3_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sound/mp3_frames.h"
#include "engine/sound/sound_limits.h"
#include "sound_fixtures.h"

namespace {

using engine::PcmFormat;

// The exact length depends on how much the encoder padded, so the test holds the decoded length
// between two bounds taken from the file's own frames.
TEST(Mp3Decoder, DecodesAMonoEffectToStereoAtTheMixRate) {
    const soundtest::Bytes mp3 = soundtest::assetBytes("Sparkle_1.mp3");
    std::string error;
    const auto sound = engine::decodeMp3(mp3, engine::SoundLimits::kMaxEffectFrames, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(error, "");
    // The frames give an upper bound; the tag frame, the encoder's delay and its padding are trimmed off.
    const std::size_t framed = engine::walkMp3Frames(mp3).decodedFrames;
    EXPECT_LE(sound->frames(), framed);
    // An MPEG-1 Layer III frame holds 1152 samples for each channel, so the trimming may take up
    // to 3 * 1152 = 3456 frames.
    EXPECT_GE(sound->frames(), framed - std::size_t{3} * 1152);
    EXPECT_EQ(sound->samples.size(), sound->frames() * 2);
    bool equalSides = true;
    int loudest = 0;
    for (std::size_t i = 0; i < sound->frames(); ++i) {
        // Left and right lie side by side: frame i has its left sample at 2 * i and its right one
        // at 2 * i + 1.
        equalSides = equalSides && sound->samples[2 * i] == sound->samples[2 * i + 1];
        loudest = std::max(loudest, std::abs(static_cast<int>(sound->samples[2 * i])));
    }
    EXPECT_TRUE(equalSides) << "a mono file plays the same on both sides";
    EXPECT_GT(loudest, 1000) << "there is sound in it";
}

TEST(Mp3Decoder, StopsAtTheBoundOnTheLength) {
    const soundtest::Bytes mp3 = soundtest::assetBytes("GameMusic.mp3");
    std::string error;
    // kRate frames are one second of the mix. A longer file is refused as a whole and not cut off
    // at the bound.
    EXPECT_FALSE(engine::decodeMp3(mp3, PcmFormat::kRate, error));
    EXPECT_NE(error.find("more than 1 s"), std::string::npos) << error;
}

TEST(Mp3Decoder, AStreamReadInPiecesGivesTheWholeDecodeAndAgainAfterARewind) {
    const soundtest::Bytes mp3 = soundtest::assetBytes("Lang_1_Level_2_1.mp3");
    std::string error;
    const auto whole = engine::decodeMp3(mp3, engine::SoundLimits::kMaxEffectFrames, error);
    ASSERT_TRUE(whole) << error;
    auto stream = engine::Mp3Stream::open(mp3, error);
    ASSERT_TRUE(stream) << error;
    // The second round reads the same stream after a rewind and must give the same samples from
    // the start.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::int16_t> read;
        // 1152 is not a multiple of 333 (three pieces leave 153 over), so the reads keep crossing
        // the borders of the MP3 frames.
        std::vector<std::int16_t> piece(std::size_t{2} * 333);
        // Starts at 1 only to enter the loop; a read of 0 ends it. The last piece may be short, so
        // only got * 2 samples are taken from the buffer.
        for (std::size_t got = 1; got > 0;) {
            got = stream->read(piece.data(), 333);
            read.insert(read.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got * 2));
        }
        EXPECT_EQ(read, whole->samples) << "round " << round;
        ASSERT_TRUE(stream->rewind());
    }
    // A read of 0 could also mean a broken stream; the empty failure text shows that it was the
    // end.
    EXPECT_EQ(stream->failure(), "");
}

TEST(Mp3Decoder, BytesWithNoFramesDecodeToNothing) {
    std::string error;
    EXPECT_FALSE(engine::decodeMp3(soundtest::bytesOf("MThd\0\0\0\x06\0\0\0\0\0\x60"), PcmFormat::kRate, error));
    EXPECT_FALSE(error.empty());
    // An MP3 frame header begins with a byte of 0xFF, so a run of 0xA5 has no place where a frame
    // could start.
    const soundtest::Bytes noise(5000, 0xA5);
    // Cleared so that the message of the first failure cannot pass for one from the second.
    error.clear();
    EXPECT_FALSE(engine::decodeMp3(noise, PcmFormat::kRate, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
