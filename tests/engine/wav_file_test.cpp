// The WAV writer and the bounded reader: a written take reads back the same, and every damaged or foreign file
// is refused with a sentence instead of being trusted.
#include "engine/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/take_signals.h"

namespace {

// The undamaged file the other tests start from, at 16000 samples a second; each call encodes a
// new one, so a test may change its copy freely.
std::vector<std::uint8_t> sampleFile() {
    return engine::encodeWav(taketest::word(16000, 0.1, 0.4, 0.1, 0.5));
}

// Overwrites four bytes in place, lowest byte first as WAV stores them: 0xFFFFFFF0 becomes F0 FF
// FF FF. The index is unchecked, so at + 4 must not pass the end.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8U * i));
    }
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8U);
}

TEST(WavFile, WrittenTakeReadsBackWithinOneStep) {
    const engine::MonoSound original = taketest::word(22050, 0.05, 0.3, 0.05, 0.8);
    const std::vector<std::uint8_t> bytes = engine::encodeWav(original);
    // A 44-byte header, then two bytes a sample.
    ASSERT_EQ(bytes.size(), 44 + original.samples.size() * 2);
    const engine::WavReadResult back = engine::decodeWav(bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.sound.rate, 22050);
    ASSERT_EQ(back.sound.samples.size(), original.samples.size());
    for (std::size_t i = 0; i < original.samples.size(); ++i) {
        // The tolerance is 0.0000625, a little over two steps of 1/32768. ASSERT stops at the
        // first bad sample instead of printing thousands.
        ASSERT_NEAR(back.sound.samples[i], original.samples[i], 1.0 / 16000.0) << "sample " << i;
    }
}

TEST(WavFile, SkipsUnknownChunksBeforeTheSound) {
    std::vector<std::uint8_t> b = sampleFile();
    // A "LIST" chunk of odd length (padded) between the format and the sound.
    const std::vector<std::uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the format chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16
    // of format. The new chunk takes 12 bytes although it states 3, because an odd chunk is
    // followed by a padding byte; a reader that forgot the padding would look for the sound one
    // byte early.
    b.insert(b.begin() + 36, list.begin(), list.end());
    const engine::WavReadResult r = engine::decodeWav(b);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.sound.samples.size(), (b.size() - 44 - list.size()) / 2);
}

// One way to spoil a good file. A plain function pointer is enough, so the lambdas in the table
// cannot capture anything.
struct Damage {
    const char* what;
    void (*apply)(std::vector<std::uint8_t>&);
};

// The offsets are those of the 44-byte header: format length at 16, coding at 20, channels at 22,
// rate at 24, byte rate at 28, block align at 32, bits at 34 and data length at 40. They hold only
// while encodeWav puts no other chunk before the sound.
const Damage kDamages[] = {
    {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }},
    {"not RIFF", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }},
    {"not WAVE", [](std::vector<std::uint8_t>& b) { b[8] = 'X'; }},
    {"compressed", [](std::vector<std::uint8_t>& b) { put16(b, 20, 3); }},
    {"stereo", [](std::vector<std::uint8_t>& b) { put16(b, 22, 2); }},
    {"8-bit", [](std::vector<std::uint8_t>& b) { put16(b, 34, 8); }},
    {"rate zero", [](std::vector<std::uint8_t>& b) { put32(b, 24, 0); }},
    {"rate huge", [](std::vector<std::uint8_t>& b) { put32(b, 24, 4000000000U); }},
    {"byte rate wrong", [](std::vector<std::uint8_t>& b) { put32(b, 28, 1); }},
    {"block align wrong", [](std::vector<std::uint8_t>& b) { put16(b, 32, 4); }},
    {"format too short", [](std::vector<std::uint8_t>& b) { put32(b, 16, 8); }},
    {"data runs past the end", [](std::vector<std::uint8_t>& b) { put32(b, 40, 0xFFFFFFF0U); }},
    {"format runs past the end", [](std::vector<std::uint8_t>& b) { put32(b, 16, 0x7FFFFFFFU); }},
    {"odd data length",
     [](std::vector<std::uint8_t>& b) {
         // The file is cut to 44 + 3 = 47 bytes, so the data fits exactly and only the half sample
         // at its end is wrong.
         put32(b, 40, 3);
         b.resize(47);
     }},
    {"no data", [](std::vector<std::uint8_t>& b) { b.resize(36); }},
    {"cut inside the header", [](std::vector<std::uint8_t>& b) { b.resize(30); }},
    {"sound before format", [](std::vector<std::uint8_t>& b) { b[12] = 'x'; }},
    {"too large", [](std::vector<std::uint8_t>& b) { b.resize(engine::kMaxWavBytes + 1); }},
};

TEST(WavFile, RefusesEveryDamagedOrForeignFileWithASentence) {
    for (const Damage& d : kDamages) {
        // A new file for each case, so one damage cannot hide behind another.
        std::vector<std::uint8_t> b = sampleFile();
        d.apply(b);
        const engine::WavReadResult r = engine::decodeWav(b);
        EXPECT_FALSE(r.ok()) << d.what;
        EXPECT_TRUE(r.sound.samples.empty()) << d.what;
        EXPECT_EQ(r.error.back(), '.') << d.what << ": " << r.error;
    }
}

}  // namespace
