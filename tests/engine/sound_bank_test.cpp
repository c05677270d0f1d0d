// The sound loader on hostile files: each fault refused or played in part with exactly one log line naming the
// file, bounds checked before reading, and the kept effects within their budget.

#include "engine/sound/sound_bank.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/sound/sound_limits.h"
#include "sound_fixtures.h"

namespace {

using engine::SoundBank;
using engine::SoundLimits;
using soundtest::Bytes;

/// How a fault is made in the scratch folder, and what the one line about it says.
struct FaultCase {
    const char* name;
    // Makes the fault under the name `file`; `from` names a healthy asset that the cut and flipped
    // cases damage. The other cases ignore it.
    std::function<void(const soundtest::ScratchAssets&, const std::string& file, const std::string& from)> make;
    const char* says;
    bool plays;  // what decodes still plays
};

Bytes cutToAThird(Bytes b) {
    b.resize(b.size() / 3);
    return b;
}

/// 76 bytes that begin like a FLAC stream and hold damaged metadata blocks.
Bytes damagedFlac() {
    Bytes b = soundtest::bytesOf("fLaC");
    b.push_back(0x04);  // a comment block, claiming more than follows
    b.insert(b.end(), {0x00, 0xFF, 0xFF});
    // Four letters, one type byte and three more make 8 bytes; 0xFF fills the other 68.
    b.resize(76, 0xFF);
    return b;
}

/// A RIFF header whose sizes ask for more memory than there is.
Bytes hugeRiff() {
    Bytes b = soundtest::bytesOf("RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\xff\xff\xff\xff\xff\xff");
    b.resize(44, 0xFF);
    return b;
}

// `bound` differs for effects and music, and one case must sit exactly one byte over it. Its
// lambda takes the bound by copy, because the cases are used after this function has returned. The
// 3 << 30 case is 3221225472 bytes, above the largest 32-bit int, 2147483647, so a size squeezed
// into an int would turn negative and pass under the bound.
std::vector<FaultCase> faultCases(std::uint64_t bound) {
    return {
        {"missing", [](const auto&, const auto&, const auto&) {}, "is missing: silent", false},
        {"a directory",
         [](const auto& s, const auto& f, const auto&) { std::filesystem::create_directory(s.path() / f); },
         "is a directory, not a file: silent", false},
        {"a named pipe", [](const auto& s, const auto& f, const auto&) { ::mkfifo((s.path() / f).c_str(), 0600); },
         "is not a plain file: silent", false},
        {"empty", [](const auto& s, const auto& f, const auto&) { s.write(f, {}); }, "is empty: silent", false},
        {"MIDI",
         [](const auto& s, const auto& f, const auto&) {
             s.write(f, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 0x60});
         },
         "is a MIDI file, not MP3: silent", false},
        {"FLAC", [](const auto& s, const auto& f, const auto&) { s.write(f, damagedFlac()); },
         "is a FLAC file, not MP3: silent", false},
        {"RIFF", [](const auto& s, const auto& f, const auto&) { s.write(f, hugeRiff()); },
         "is a RIFF (WAV) file, not MP3: silent", false},
        {"PNG", [](const auto& s, const auto& f, const auto&) { s.copy("ParticleStar.png", f); },
         "is a PNG picture, not MP3: silent", false},
        {"random bytes", [](const auto& s, const auto& f, const auto&) { s.write(f, Bytes(3000, 0x5A)); },
         "is not an MP3 file: silent", false},
        {"over its size bound, beyond what an int holds",
         [](const auto& s, const auto& f, const auto&) { s.sparse(f, std::uintmax_t{3} << 30U); },
         "is 3221225472 bytes, over the bound of", false},
        {"one byte over its size bound", [bound](const auto& s, const auto& f, const auto&) { s.sparse(f, bound + 1); },
         "bytes, over the bound of", false},
        {"cut at a frame's end",
         [](const auto& s, const auto& f, const auto& from) {
             soundtest::Bytes b = soundtest::assetBytes(from);
             // Entry 9 is where the tenth frame starts, so cutting there keeps entries 0 to 8:
             // nine whole frames and no partial one. With no broken frame at the end, the
             // shortfall has to be found by counting frames, hence "9 of the".
             b.resize(soundtest::frameOffsets(b)[9]);
             s.write(f, b);
         },
         "is cut short: 9 of the ", true},
        {"cut to a third",
         [](const auto& s, const auto& f, const auto& from) { s.write(f, cutToAThird(soundtest::assetBytes(from))); },
         "is cut short", true},
        {"with a frame header flipped",
         [](const auto& s, const auto& f, const auto& from) {
             s.write(f, soundtest::withMiddleHeaderFlipped(soundtest::assetBytes(from)));
         },
         "is damaged at byte", true},
    };
}

TEST(SoundBank, EveryFaultOfAnEffectIsOneLineNamingItAtTheFirstPlayOnly) {
    for (const FaultCase& c : faultCases(SoundLimits::kMaxEffectFileBytes)) {
        SCOPED_TRACE(c.name);
        const soundtest::ScratchAssets scratch;
        c.make(scratch, "TapItem.mp3", "Sparkle_1.mp3");
        const soundtest::LogLines log;
        int reads = 0;
        // The hook holds a reference to `reads`, so it is taken off below before a failed
        // assertion can leave the loop body early.
        engine::setAssetReadHook([&reads](const std::string&) { ++reads; });
        SoundBank bank;
        // The first request decodes or refuses, the second should be answered from what the bank
        // remembers, and the one after clear() shows what clearing forgets.
        const auto first = bank.effect("TapItem.mp3");
        const auto again = bank.effect("TapItem.mp3");
        bank.clear();
        const auto afterClear = bank.effect("TapItem.mp3");
        engine::setAssetReadHook(nullptr);
        EXPECT_EQ(first != nullptr, c.plays);
        EXPECT_EQ(afterClear != nullptr, c.plays);
        // Exactly one line must exist before lines()[0] is read. This also covers the third
        // request: clearing does not make the bank repeat itself.
        ASSERT_EQ(log.naming("TapItem.mp3"), 1U);
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines().size(), 1U);
        // A playable effect is read at the first request and again after clear(), which drops the
        // kept samples: 2. A refusal is remembered across clear(): 1. Even the missing file counts
        // as a read.
        EXPECT_EQ(reads, c.plays ? 2 : 1) << "a refused file is not read again";
    }
}

TEST(SoundBank, EveryFaultOfAnEffectDecodedAheadIsOneLineAtItsFirstPlayOnly) {
    for (const FaultCase& c : faultCases(SoundLimits::kMaxEffectFileBytes)) {
        SCOPED_TRACE(c.name);
        const soundtest::ScratchAssets scratch;
        c.make(scratch, "TapItem.mp3", "Sparkle_1.mp3");
        const soundtest::LogLines log;
        int reads = 0;
        engine::setAssetReadHook([&reads](const std::string&) { ++reads; });
        SoundBank bank;
        bank.preload({"TapItem.mp3"});
        // Waiting first makes the checks below firm: they describe finished work, not a moment
        // during decoding.
        bank.waitForPreloads();
        // Holds for refused files as well: the failure itself waits to be taken, along with its
        // message.
        EXPECT_TRUE(bank.isPreloading("TapItem.mp3")) << "decoded and waiting to be taken";
        EXPECT_TRUE(log.lines().empty()) << "nothing is said before the sound is asked for";
        EXPECT_EQ(reads, 0) << "the worker's read is reported by whoever takes it";
        const auto first = bank.effect("TapItem.mp3");
        const auto again = bank.effect("TapItem.mp3");
        engine::setAssetReadHook(nullptr);
        EXPECT_FALSE(bank.isPreloading("TapItem.mp3")) << "taken";
        EXPECT_EQ(first != nullptr, c.plays);
        ASSERT_EQ(log.naming("TapItem.mp3"), 1U);
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines().size(), 1U);
        EXPECT_EQ(reads, 1) << "read once, ahead, whatever came of it";
    }
}

TEST(SoundBank, AnEffectDecodedAheadPlaysTheSameSamples) {
    const soundtest::ScratchAssets scratch;
    scratch.copy("Lang_1_Level_2_1.mp3", "Lang_1_Level_2_1.mp3");
    SoundBank onDemand;
    const auto decodedAtPlay = onDemand.effect("Lang_1_Level_2_1.mp3");
    SoundBank ahead;
    ahead.preload({"Lang_1_Level_2_1.mp3"});
    ahead.waitForPreloads();
    const auto decodedAhead = ahead.effect("Lang_1_Level_2_1.mp3");
    ASSERT_NE(decodedAtPlay, nullptr);
    ASSERT_NE(decodedAhead, nullptr);
    EXPECT_EQ(decodedAhead->samples, decodedAtPlay->samples);
    EXPECT_TRUE(ahead.keeps("Lang_1_Level_2_1.mp3")) << "kept like any effect once played";
}

TEST(SoundBank, ALaterListOrAClearDropsWhatWasDecodedAhead) {
    const soundtest::ScratchAssets scratch;
    for (const char* name : {"TapItem.mp3", "Sparkle_1.mp3"}) {
        scratch.copy(name, name);
    }
    SoundBank bank;
    // Played once and thus kept, so the list below leaves only Sparkle_1.mp3 to decode. The
    // returned sound is dropped; the bank's own hold keeps it.
    bank.effect("TapItem.mp3");
    bank.preload({"TapItem.mp3", "Sparkle_1.mp3"});
    EXPECT_FALSE(bank.isPreloading("TapItem.mp3")) << "kept already: not decoded again";
    bank.waitForPreloads();
    EXPECT_TRUE(bank.isPreloading("Sparkle_1.mp3"));
    // A new list replaces the one before, so an empty one drops what was decoded and not yet
    // taken.
    bank.preload({});
    EXPECT_FALSE(bank.isPreloading("Sparkle_1.mp3")) << "no longer wanted";
    // There is no wait between these two calls, so clear() may come while the worker is still
    // busy, and the result must be dropped all the same.
    bank.preload({"Sparkle_1.mp3"});
    bank.clear();
    EXPECT_FALSE(bank.isPreloading("Sparkle_1.mp3"));
    EXPECT_NE(bank.effect("Sparkle_1.mp3"), nullptr) << "decoded when asked for";
}

TEST(SoundBank, EveryFaultOfTheMusicIsOneLineNamingIt) {
    for (const FaultCase& c : faultCases(SoundLimits::kMaxMusicFileBytes)) {
        SCOPED_TRACE(c.name);
        const soundtest::ScratchAssets scratch;
        c.make(scratch, "GameMusic.mp3", "GameMusic.mp3");
        const soundtest::LogLines log;
        SoundBank bank;
        // Asked twice on purpose: a damaged file must open both times, a refused one must stay
        // null both times, and the log must still hold a single line.
        EXPECT_EQ(bank.music("GameMusic.mp3") != nullptr, c.plays);
        EXPECT_EQ(bank.music("GameMusic.mp3") != nullptr, c.plays);
        ASSERT_EQ(log.lines().size(), 1U);
        EXPECT_NE(log.lines()[0].find("audio: music \"GameMusic.mp3\" "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
    }
}

TEST(SoundBank, EveryFaultOfTheMusicOpenedAheadIsOneLineWhenItIsPlayed) {
    for (const FaultCase& c : faultCases(SoundLimits::kMaxMusicFileBytes)) {
        SCOPED_TRACE(c.name);
        const soundtest::ScratchAssets scratch;
        c.make(scratch, "GameMusic.mp3", "GameMusic.mp3");
        const soundtest::LogLines log;
        int reads = 0;
        engine::setAssetReadHook([&reads](const std::string&) { ++reads; });
        SoundBank bank;
        bank.preloadMusic("GameMusic.mp3");
        bank.waitForPreloads();
        EXPECT_TRUE(log.lines().empty()) << "nothing is said before the music is asked for";
        EXPECT_EQ(reads, 0) << "the worker's read is reported by whoever takes it";
        EXPECT_EQ(bank.music("GameMusic.mp3") != nullptr, c.plays);
        engine::setAssetReadHook(nullptr);
        ASSERT_EQ(log.lines().size(), 1U);
        EXPECT_NE(log.lines()[0].find("audio: music \"GameMusic.mp3\" "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
        EXPECT_EQ(reads, 1);
    }
}

TEST(SoundBank, MusicOpenedAheadPlaysTheSameSamplesOnce) {
    const soundtest::ScratchAssets scratch;
    scratch.copy("GameMusic.mp3", "GameMusic.mp3");
    const auto firstSamples = [](engine::PcmStream& stream) {
        // Room for 8192 frames of two samples each, 16384 values. read() returns the frames
        // delivered, so the second resize cuts the unused tail and a short read is not padded with
        // zeros.
        std::vector<std::int16_t> samples(std::size_t{2} * 8192);
        samples.resize(std::size_t{2} * stream.read(samples.data(), 8192));
        return samples;
    };
    SoundBank onDemand;
    // Opened by its own bank before the log and the hook are set up, so it adds nothing to either
    // count.
    const auto openedAtPlay = onDemand.music("GameMusic.mp3");
    ASSERT_NE(openedAtPlay, nullptr);
    const soundtest::LogLines log;
    int reads = 0;
    engine::setAssetReadHook([&reads](const std::string&) { ++reads; });
    SoundBank ahead;
    // This file does not exist in the scratch folder. Replaced before it is asked for, it must
    // leave no log line and no counted read.
    ahead.preloadMusic("Other.mp3");
    ahead.preloadMusic("GameMusic.mp3");  // the later wish replaces the earlier one
    ahead.waitForPreloads();
    std::filesystem::remove(scratch.path() / "GameMusic.mp3");  // whatever plays now was read ahead
    // The first call takes the stream opened ahead; the second finds nothing waiting, goes to the
    // file and finds it gone.
    const auto openedAhead = ahead.music("GameMusic.mp3");
    const auto openedAgain = ahead.music("GameMusic.mp3");
    engine::setAssetReadHook(nullptr);
    ASSERT_NE(openedAhead, nullptr);
    const std::vector<std::int16_t> expected = firstSamples(*openedAtPlay);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(firstSamples(*openedAhead), expected);
    EXPECT_EQ(openedAgain, nullptr) << "a stream opened ahead serves one play; the next reads the file again";
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(log.lines()[0], "audio: music \"GameMusic.mp3\" is missing: silent");
    EXPECT_EQ(reads, 2) << "the read ahead, reported at its play, and the second play's own read";
}

TEST(SoundBank, AnEffectLongerThanItsBoundIsRefusedFromItsFrames) {
    const soundtest::ScratchAssets scratch;
    // Two copies of the music, back to back: about 77 s of frames in well under the file size bound.
    Bytes twice = soundtest::assetBytes("GameMusic.mp3");
    // Inserting a vector's own range into itself is not allowed, since growing it would invalidate
    // the iterators; hence the copy.
    const Bytes once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    // Rules out the size bound as the reason, so the refusal below has to come from the duration:
    // about 77 s against 60 s.
    ASSERT_LT(twice.size(), SoundLimits::kMaxEffectFileBytes);
    scratch.write("Long.mp3", twice);
    const soundtest::LogLines log;
    SoundBank bank;
    EXPECT_EQ(bank.effect("Long.mp3"), nullptr);
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(log.lines()[0], "audio: sound \"Long.mp3\" lasts more than 60 s: silent");
    // As music it streams, so its length is no fault (its second half is beyond what the first frame counts).
    SoundBank musicBank;
    EXPECT_NE(musicBank.music("Long.mp3"), nullptr);
    EXPECT_EQ(log.lines().size(), 1U);
}

TEST(SoundBank, HealthyFilesLoadWithoutALine) {
    const soundtest::ScratchAssets scratch;
    for (const char* name : {"TapItem.mp3", "Sparkle_1.mp3", "Lang_1_Level_2_1.mp3", "GameMusic.mp3"}) {
        scratch.copy(name, name);
    }
    const soundtest::LogLines log;
    SoundBank bank;
    EXPECT_NE(bank.effect("TapItem.mp3"), nullptr);
    EXPECT_NE(bank.effect("Sparkle_1.mp3"), nullptr);
    EXPECT_NE(bank.effect("Lang_1_Level_2_1.mp3"), nullptr);
    EXPECT_NE(bank.music("GameMusic.mp3"), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

/// Effects kept under a budget with room for two.
class KeptSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            scratch_.copy("Sparkle_1.mp3", name);
        }
        // Loading a.mp3 both measures one sound and leaves it kept, so each test starts with it as
        // the oldest. The result is used unchecked, so the copied asset must decode.
        oneSound_ = bank_.effect("a.mp3")->bytes();
        // Multiplying first keeps the half: a sound of 1000 bytes gives 2500, enough for two
        // (2000) and short of three (3000). The three names are copies of one file, so their sizes
        // are equal.
        bank_.setBudget(oneSound_ * 5 / 2);
    }

    // Declared before the bank, so the folder is there before the bank is built and outlasts it.
    soundtest::ScratchAssets scratch_;
    SoundBank bank_;
    std::size_t oneSound_ = 0;
};

TEST_F(KeptSoundsTest, TheSoundAskedForLongestAgoGoesWhenTheBudgetIsFull) {
    bank_.effect("b.mp3");
    // This third sound would make 3 sizes against a budget of 2.5, so one has to go, and a.mp3,
    // loaded in SetUp, has waited longest.
    bank_.effect("c.mp3");
    EXPECT_FALSE(bank_.keeps("a.mp3"));
    EXPECT_TRUE(bank_.keeps("b.mp3"));
    EXPECT_TRUE(bank_.keeps("c.mp3"));
    EXPECT_EQ(bank_.keptBytes(), 2 * oneSound_);
}

TEST_F(KeptSoundsTest, AskingForASoundAgainKeepsIt) {
    bank_.effect("b.mp3");
    // A request for a kept sound renews its place, so the order from oldest becomes b, a, and
    // c.mp3 pushes out b.
    bank_.effect("a.mp3");
    bank_.effect("c.mp3");
    EXPECT_TRUE(bank_.keeps("a.mp3"));
    EXPECT_FALSE(bank_.keeps("b.mp3"));
    EXPECT_TRUE(bank_.keeps("c.mp3"));
}

TEST_F(KeptSoundsTest, ASoundHeldElsewhereIsNeverLetGo) {
    // Held to the end of the test: letting go of either handle earlier would allow the bank to
    // drop that sound.
    const auto playingA = bank_.effect("a.mp3");
    const auto playingB = bank_.effect("b.mp3");
    // The result is thrown away, so after this line nobody outside the bank holds c.mp3. It still
    // stays, over the budget, until the bank next trims.
    bank_.effect("c.mp3");
    EXPECT_TRUE(bank_.keeps("a.mp3"));
    EXPECT_TRUE(bank_.keeps("b.mp3"));
    EXPECT_TRUE(bank_.keeps("c.mp3"));
    EXPECT_EQ(bank_.keptBytes(), 3 * oneSound_) << "over the budget while all three are held";
    // A new budget is applied at once. With room for nothing, only the sounds held outside the
    // bank remain: a and b.
    bank_.setBudget(0);
    EXPECT_EQ(bank_.keptCount(), 2U) << "only the one nobody holds went";
    EXPECT_FALSE(bank_.keeps("c.mp3"));
}

}  // namespace
