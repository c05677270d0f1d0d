// Hostile sounds on the headless runner: every voice, effect and music file the way to a game plays is in turn
// missing, empty, cut to a third, with a frame header flipped, MIDI, FLAC, RIFF, PNG, a directory, and over its
// size bound. The game must reach the map and a game, with exactly one log line naming the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/sound/mp3_frames.h"
#include "engine/sound/sound_limits.h"
#include "tests/faults/fault_run.h"

namespace {

namespace fs = std::filesystem;
using faults::GameRun;

/// A sound the healthy run plays, and whether it plays on the music channel.
struct PlayedSound {
    std::string file;
    bool music = false;
};

/// A played sound as a test's parameter is printed: its file name.
void PrintTo(const PlayedSound& s, std::ostream* os) {
    *os << s.file;
}

/// The files of the healthy run's play calls, in the order first played.
const std::vector<PlayedSound>& playedSounds() {
    static const std::vector<PlayedSound> sounds = [] {
        const GameRun clean = faults::runGame(POMVILLA_ASSET_DIR);
        std::vector<PlayedSound> v;
        for (const std::string& l : clean.lines) {
            const auto at = l.find(R"("call":"play","file":")");
            if (at == std::string::npos) {
                continue;
            }
            const std::size_t start = at + std::string(R"("call":"play","file":")").size();
            PlayedSound s{l.substr(start, l.find('"', start) - start), l.find(R"("ev":"music")") != std::string::npos};
            if (std::none_of(v.begin(), v.end(), [&s](const PlayedSound& p) { return p.file == s.file; })) {
                v.push_back(s);
            }
        }
        return v;
    }();
    return sounds;
}

enum class Fault : std::uint8_t {
    Missing,
    Empty,
    Truncated,
    HeaderFlipped,
    Midi,
    Flac,
    Riff,
    Png,
    Directory,
    Oversized
};

constexpr Fault kFaults[] = {Fault::Missing, Fault::Empty, Fault::Truncated, Fault::HeaderFlipped, Fault::Midi,
                             Fault::Flac,    Fault::Riff,  Fault::Png,       Fault::Directory,     Fault::Oversized};

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Missing:
            return "missing";
        case Fault::Empty:
            return "empty";
        case Fault::Truncated:
            return "cut to a third";
        case Fault::HeaderFlipped:
            return "a frame header flipped";
        case Fault::Midi:
            return "MIDI";
        case Fault::Flac:
            return "FLAC";
        case Fault::Riff:
            return "RIFF";
        case Fault::Png:
            return "PNG";
        case Fault::Directory:
            return "a directory";
        case Fault::Oversized:
            return "over its size bound";
    }
    return "?";
}

std::vector<char> chars(std::string_view text) {
    return {text.begin(), text.end()};
}

/// The sound's bytes with the sync bits of its middle frame's header flipped.
std::vector<char> middleHeaderFlipped(std::vector<char> b) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    std::vector<std::size_t> offsets;
    for (std::size_t at = engine::id3v2TagBytes(bytes).value_or(0); at < b.size();) {
        const auto h = engine::readMp3FrameHeader(bytes.subspan(at));
        if (!h) {
            break;
        }
        offsets.push_back(at);
        at += h->frameBytes;
    }
    b[offsets.at(offsets.size() / 2)] ^= 0x10;
    return b;
}

/// Makes the fault in place of `sound` in the scratch folder.
void damage(const PlayedSound& sound, Fault fault, const fs::path& dir) {
    const fs::path target = dir / sound.file;
    std::vector<char> bytes = faults::bytesOf(fs::path(POMVILLA_ASSET_DIR) / sound.file);
    switch (fault) {
        case Fault::Missing:
            return;
        case Fault::Empty:
            bytes.clear();
            break;
        case Fault::Truncated:
            bytes.resize(bytes.size() / 3);
            break;
        case Fault::HeaderFlipped:
            bytes = middleHeaderFlipped(bytes);
            break;
        case Fault::Midi:
            bytes = chars(std::string_view("MThd\0\0\0\x06\0\0\0\0\0\x60", 14));
            break;
        case Fault::Flac:
            bytes = chars(std::string_view("fLaC\x04\0\xff\xff", 8));
            bytes.resize(76, '\xff');
            break;
        case Fault::Riff:
            bytes = chars(std::string_view("RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\xff\xff", 24));
            bytes.resize(44, '\xff');
            break;
        case Fault::Png:
            bytes = faults::bytesOf(fs::path(POMVILLA_ASSET_DIR) / "ParticleStar.png");
            break;
        case Fault::Directory:
            fs::create_directory(target);
            return;
        case Fault::Oversized: {
            // Holes only: the file takes no room, and is refused from its size before a byte is read.
            faults::writeBytes(target, {});
            const std::uint64_t bound =
                sound.music ? engine::SoundLimits::kMaxMusicFileBytes : engine::SoundLimits::kMaxEffectFileBytes;
            fs::resize_file(target, bound + 1);
            return;
        }
    }
    faults::writeBytes(target, bytes);
}

class SoundFaultTest : public ::testing::TestWithParam<PlayedSound> {};

TEST_P(SoundFaultTest, TheGameReachesTheMapAndAGameWithOneLineNamingTheSound) {
    const PlayedSound& sound = GetParam();
    for (const Fault fault : kFaults) {
        SCOPED_TRACE(sound.file + " " + faultName(fault));
        const faults::ScratchAssets scratch({sound.file});
        damage(sound, fault, scratch.path());
        const GameRun run = faults::runGame(scratch.path().string());
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(faults::reachedTheMapAndAGame(run)) << "the map or the game never started";
        EXPECT_EQ(faults::logLinesNaming(run, sound.file), 1);
        EXPECT_EQ(faults::logLinesHolding(run, R"("tag":"audio")"), 1) << "one line, and only about this file";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlayedSound, SoundFaultTest, ::testing::ValuesIn(playedSounds()),
                         [](const ::testing::TestParamInfo<PlayedSound>& p) { return faults::testName(p.param.file); });

TEST(SoundFaultTable, CoversVoicesEffectsAndBothTracks) {
    const std::vector<PlayedSound>& sounds = playedSounds();
    for (const char* f : {"SplashMusic.mp3", "GameMusic.mp3", "Lang_1_SplashVocal.mp3", "Lang_1_LevelName_2.mp3",
                          "TapButton.mp3", "TapItem.mp3", "PopupOpen.mp3"}) {
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [f](const PlayedSound& s) { return s.file == f; })) << f;
    }
}

TEST(SoundFaultTable, EverySoundDamagedAtOnceIsOneLineEach) {
    std::set<std::string> all;
    for (const PlayedSound& s : playedSounds()) {
        all.insert(s.file);
    }
    const faults::ScratchAssets scratch(all);
    for (const PlayedSound& s : playedSounds()) {
        damage(s, Fault::Midi, scratch.path());
    }
    const GameRun run = faults::runGame(scratch.path().string());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(faults::reachedTheMapAndAGame(run));
    for (const PlayedSound& s : playedSounds()) {
        EXPECT_EQ(faults::logLinesNaming(run, s.file), 1) << s.file;
    }
    EXPECT_EQ(faults::logLinesHolding(run, R"("tag":"audio")"), static_cast<int>(all.size()));
}

}  // namespace
