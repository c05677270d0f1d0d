// Recognising sounds from their bytes, and walking the frames of MP3 files whole, cut short and damaged.

#include "engine/sound/sound_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/sound/mp3_frames.h"
#include "sound_fixtures.h"

namespace {

using engine::Mp3Layout;
using engine::SoundFormat;
using soundtest::Bytes;

/// An ID3v2.3 tag of `body` bytes of zeros (the size stored seven bits a byte).
Bytes id3Tag(std::size_t body) {
    // The three letters, version 3.0 and a zero flags byte make up the first six of the ten header
    // bytes; the four size bytes follow.
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    // Highest group first, with the top bit of each byte clear: a body of 300 is stored as 0, 0,
    // 2, 44, since 2 * 128 + 44 = 300.
    for (int shift = 21; shift >= 0; shift -= 7) {
        tag.push_back(static_cast<std::uint8_t>((body >> static_cast<unsigned>(shift)) & 0x7FU));
    }
    // The stored size leaves out the ten header bytes, so the whole tag is `body` + 10 bytes long.
    tag.resize(tag.size() + body, 0);
    return tag;
}

Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bytes must open with a readable frame header: a tag in front of it would leave `h` empty,
// and it is dereferenced unchecked.
Bytes firstFrameOnly(const Bytes& mp3) {
    const auto h = engine::readMp3FrameHeader(mp3);
    return {mp3.begin(), mp3.begin() + static_cast<std::ptrdiff_t>(h->frameBytes)};
}

// The bytes come from a function, so a case reads its asset only when the loop reaches it.
struct SniffCase {
    const char* name;
    std::function<Bytes()> bytes;
    SoundFormat format;
};

// A single valid header is not enough for Mp3, because four matching bytes can turn up by chance
// in other data. Hence one frame alone, or a frame with junk where the next header belongs, stays
// Unknown.
TEST(SoundFormat, IsToldFromTheBytes) {
    const std::vector<SniffCase> cases = {
        {"a game effect", [] { return soundtest::assetBytes("TapItem.mp3"); }, SoundFormat::Mp3},
        {"the game music", [] { return soundtest::assetBytes("GameMusic.mp3"); }, SoundFormat::Mp3},
        {"an ID3v2 tag before the frames", [] { return joined(id3Tag(300), soundtest::assetBytes("TapItem.mp3")); },
         SoundFormat::Mp3},
        {"an empty MIDI file", [] { return Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 0x60}; },
         SoundFormat::Midi},
        {"FLAC", [] { return soundtest::bytesOf("fLaC\0\0\0\x22"); }, SoundFormat::Flac},
        {"RIFF", [] { return soundtest::bytesOf("RIFF\x24\0\0\0WAVEfmt "); }, SoundFormat::Riff},
        {"Ogg", [] { return soundtest::bytesOf("OggS\0\x02"); }, SoundFormat::Ogg},
        {"a PNG picture", [] { return soundtest::assetBytes("ParticleStar.png"); }, SoundFormat::Png},
        {"text", [] { return soundtest::bytesOf("this is not a sound"); }, SoundFormat::Unknown},
        {"nothing", [] { return Bytes{}; }, SoundFormat::Unknown},
        {"one frame alone", [] { return firstFrameOnly(soundtest::assetBytes("TapItem.mp3")); }, SoundFormat::Unknown},
        {"a frame followed by junk",
         [] { return joined(firstFrameOnly(soundtest::assetBytes("TapItem.mp3")), Bytes(400, 0x55)); },
         SoundFormat::Unknown},
        {"a layer II header", [] { return Bytes{0xFF, 0xFD, 0x90, 0x00, 0, 0, 0, 0}; }, SoundFormat::Unknown},
    };
    for (const SniffCase& c : cases) {
        EXPECT_EQ(engine::sniffSound(c.bytes()), c.format) << c.name;
    }
}

TEST(Mp3Frames, AHeaderGivesTheFrameLengthAndRate) {
    // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no padding: 417 bytes; with padding 418.
    const Bytes header = {0xFF, 0xFB, 0x90, 0x00};
    // 0x90 holds bit rate index 9 and sample rate index 0. The length is 144 * 128000 / 44100 =
    // 417.96, rounded down.
    const auto h = engine::readMp3FrameHeader(header);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->frameBytes, 417U);
    EXPECT_EQ(h->sampleRate, 44100);
    EXPECT_EQ(h->samplesPerFrame, 1152);
    // 0x92 differs from 0x90 only in the padding bit, which adds one byte.
    const auto padded = engine::readMp3FrameHeader(Bytes{0xFF, 0xFB, 0x92, 0x00});
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->frameBytes, 418U);
    // MPEG-2, 64 kbit/s, 22.05 kHz: 72 * 64000 / 22050 = 208 bytes of 576 samples.
    const auto mpeg2 = engine::readMp3FrameHeader(Bytes{0xFF, 0xF3, 0x80, 0x00});
    ASSERT_TRUE(mpeg2);
    EXPECT_EQ(mpeg2->frameBytes, 208U);
    EXPECT_EQ(mpeg2->sampleRate, 22050);
    EXPECT_EQ(mpeg2->samplesPerFrame, 576);
    // In order: bit rate index 0 (no stated rate), the forbidden index 15, the reserved sample
    // rate, the reserved MPEG version, the reserved emphasis, and a header one byte short.
    for (const Bytes& bad :
         {Bytes{0xFF, 0xFB, 0x00, 0x00}, Bytes{0xFF, 0xFB, 0xF0, 0x00}, Bytes{0xFF, 0xFB, 0x9C, 0x00},
          Bytes{0xFF, 0xEB, 0x90, 0x00}, Bytes{0xFF, 0xFB, 0x90, 0x02}, Bytes{0xFF, 0xFB, 0x90}}) {
        EXPECT_FALSE(engine::readMp3FrameHeader(bad)) << int(bad[1]) << " " << int(bad[2]);
    }
}

TEST(Mp3Frames, AWholeFileWalksCleanToItsEnd) {
    const Bytes mp3 = soundtest::assetBytes("TapItem.mp3");
    const Mp3Layout layout = engine::walkMp3Frames(mp3);
    EXPECT_EQ(layout.end, Mp3Layout::End::Clean);
    EXPECT_EQ(layout.endOffset, mp3.size());
    // Both counts rest on the same header reader, so this checks how the walk steps from frame to
    // frame, not how a header is read.
    EXPECT_EQ(layout.frames, soundtest::frameOffsets(mp3).size());
    EXPECT_GT(layout.frames, 2U);
    EXPECT_EQ(layout.decodedFrames, layout.frames * 1152);
    EXPECT_EQ(layout.sampleRate, 44100);

    Bytes tagged = joined(id3Tag(50), mp3);
    // An ID3v1 tag is 128 bytes at the end of the file: "TAG" and 125 more. The walk must take it
    // for a clean end, not for a damaged header.
    const Bytes id3v1 = joined(soundtest::bytesOf("TAG"), Bytes(125, ' '));
    tagged = joined(tagged, id3v1);
    const Mp3Layout withTags = engine::walkMp3Frames(tagged);
    EXPECT_EQ(withTags.end, Mp3Layout::End::Clean);
    // Ten header bytes and a body of 50 put the first frame at 60.
    EXPECT_EQ(withTags.firstFrame, 60U);
    EXPECT_EQ(withTags.frames, layout.frames);
}

TEST(Mp3Frames, ACutOrAFlippedHeaderIsFoundWhereItIs) {
    const Bytes mp3 = soundtest::assetBytes("Sparkle_1.mp3");
    const std::vector<std::size_t> offsets = soundtest::frameOffsets(mp3);

    Bytes cut = mp3;
    // Five bytes keep the middle frame's header readable but not its body, so the walk reports a
    // cut and not damage. The end offset is where that unfinished frame starts.
    cut.resize(offsets[offsets.size() / 2] + 5);
    const Mp3Layout cutLayout = engine::walkMp3Frames(cut);
    EXPECT_EQ(cutLayout.end, Mp3Layout::End::CutShort);
    EXPECT_EQ(cutLayout.frames, offsets.size() / 2);
    EXPECT_EQ(cutLayout.endOffset, offsets[offsets.size() / 2]);

    // Cut where a frame ends: only the count in the encoder's tag frame tells.
    Bytes atFrameEnd = mp3;
    // offsets[10] is where the tenth frame ends, so ten whole frames remain and no partial one.
    atFrameEnd.resize(offsets[10]);
    const Mp3Layout short10 = engine::walkMp3Frames(atFrameEnd);
    EXPECT_EQ(short10.end, Mp3Layout::End::CutShort);
    EXPECT_EQ(short10.frames, 10U);
    // The declared count leaves out the tag frame itself, hence one less than the frames walked.
    EXPECT_EQ(short10.declaredFrames, offsets.size() - 1);
    EXPECT_EQ(engine::walkMp3Frames(mp3).declaredFrames, offsets.size() - 1);

    // The flip turns the header's first byte from 0xFF into 0xEF, which breaks the sync pattern
    // while the bytes after it stay whole.
    const Mp3Layout flipped = engine::walkMp3Frames(soundtest::withMiddleHeaderFlipped(mp3));
    EXPECT_EQ(flipped.end, Mp3Layout::End::Damaged);
    EXPECT_EQ(flipped.endOffset, offsets[offsets.size() / 2]);

    // A tag claiming more bytes than the file holds leaves no frame.
    const Bytes tagOnly = id3Tag(10);
    Bytes liar = tagOnly;
    // Bytes 6 to 9 hold the size. Changing byte 8 from 0 to 0x7F raises the claim from 10 to 127 *
    // 128 + 10 = 16266 bytes, in a file of 20.
    liar[8] = 0x7F;
    EXPECT_EQ(engine::walkMp3Frames(liar).end, Mp3Layout::End::NoFrames);
    EXPECT_EQ(engine::walkMp3Frames(joined(tagOnly, soundtest::bytesOf("junk"))).end, Mp3Layout::End::NoFrames);
}

}  // namespace
