// Hostile asset folders on the headless runner: each file the title, the map, the parental gate and the match
// game load is in turn missing, empty, truncated, of the wrong format, a directory, bit-flipped or (pictures)
// claiming huge dimensions. The game must reach the map and a game, with one log line naming the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/fault_run.h"
#include "tests/support/png_header.h"

namespace {

namespace fs = std::filesystem;
using faults::GameRun;
using faults::logLinesHolding;
using faults::logLinesNaming;
using faults::runGame;

/// The pictures and fonts the run reads from the repository's folder (sounds have their own table).
const std::vector<std::string>& loadedFiles() {
    static const std::vector<std::string> files = [] {
        const GameRun clean = runGame(POMVILLA_ASSET_DIR);
        std::vector<std::string> v;
        for (const std::string& f : clean.read) {
            if (fs::is_regular_file(fs::path(POMVILLA_ASSET_DIR) / f) && !f.ends_with(".mp3")) {
                v.push_back(f);
            }
        }
        return v;
    }();
    return files;
}

enum class Fault : std::uint8_t { Missing, Empty, Truncated, WrongFormat, Directory, BitFlipped, HugeDimensions };

std::string faultName(Fault f) {
    switch (f) {
        case Fault::Missing:
            return "missing";
        case Fault::Empty:
            return "empty";
        case Fault::Truncated:
            return "truncated";
        case Fault::WrongFormat:
            return "wrongformat";
        case Fault::Directory:
            return "directory";
        case Fault::BitFlipped:
            return "bitflipped";
        case Fault::HugeDimensions:
            return "hugedimensions";
    }
    return "?";
}

/// The picture's header with its size set to 20000 x 20000 (PNG IHDR, or the first JPEG frame header).
bool claimHugeSize(std::vector<char>& b) {
    if (b.size() > 33 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        testsupport::setPngSize(b, 20000, 20000);
        return true;
    }
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) {
        return false;  // neither PNG nor JPEG
    }
    for (std::size_t i = 2; i + 9 < b.size(); ++i) {
        const auto m = static_cast<unsigned char>(b[i + 1]);
        if (static_cast<unsigned char>(b[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            b[i + 5] = static_cast<char>(20000 >> 8);  // height
            b[i + 6] = static_cast<char>(20000 & 0xFF);
            b[i + 7] = static_cast<char>(20000 >> 8);  // width
            b[i + 8] = static_cast<char>(20000 & 0xFF);
            return true;
        }
    }
    return false;
}

/// Damages the file in the scratch folder; false when the fault does not apply to it. `exactlyOne` is cleared
/// for damage that may still decode (a flipped bit in pixel data, a cut that keeps whole rows).
bool damage(const std::string& file, Fault fault, const fs::path& dir, bool& exactlyOne) {
    const fs::path target = dir / file;
    std::vector<char> bytes = faults::bytesOf(fs::path(POMVILLA_ASSET_DIR) / file);
    exactlyOne = true;
    switch (fault) {
        case Fault::Missing:
            break;
        case Fault::Empty:
            faults::writeBytes(target, {});
            break;
        case Fault::Truncated:
            bytes.resize(bytes.size() / 3);
            faults::writeBytes(target, bytes);
            exactlyOne = false;
            break;
        case Fault::WrongFormat: {
            const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'/>\n";
            faults::writeBytes(target, {text.begin(), text.end()});
            break;
        }
        case Fault::Directory:
            fs::create_directory(target);
            break;
        case Fault::BitFlipped:
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
            faults::writeBytes(target, bytes);
            exactlyOne = false;
            break;
        case Fault::HugeDimensions:
            if (!claimHugeSize(bytes)) {
                return false;  // not a picture
            }
            faults::writeBytes(target, bytes);
            break;
    }
    return true;
}

class AssetFaultTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AssetFaultTest, TheGameReachesTheMapAndAGameWithOneLineNamingTheFile) {
    const std::string& file = GetParam();
    for (const Fault fault : {Fault::Missing, Fault::Empty, Fault::Truncated, Fault::WrongFormat, Fault::Directory,
                              Fault::BitFlipped, Fault::HugeDimensions}) {
        SCOPED_TRACE(file + " " + faultName(fault));
        const faults::ScratchAssets scratch({file});
        bool exactlyOne = true;
        if (!damage(file, fault, scratch.path(), exactlyOne)) {
            continue;
        }
        const GameRun run = runGame(scratch.path().string());
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(faults::reachedTheMapAndAGame(run)) << "the map or the game never started";
        const int named = logLinesNaming(run, file);
        if (fault == Fault::HugeDimensions) {
            // Refused for its size, read from the header before any pixel is decoded.
            EXPECT_EQ(logLinesHolding(run, "20000 x 20000"), 1);
        }
        if (exactlyOne) {
            EXPECT_EQ(named, 1);
        } else {
            EXPECT_LE(named, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLoadedFile, AssetFaultTest, ::testing::ValuesIn(loadedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return faults::testName(p.param); });

TEST(AssetFaultTable, CoversTheFilesOfEveryScreenOnTheWay) {
    const std::vector<std::string>& files = loadedFiles();
    for (const std::string f : {"SplashBG.jpg", "SplashFont.ttf", "ParentalControl.png"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
    }
    EXPECT_GT(files.size(), 20U);
}

}  // namespace
