// Hostile asset folders on the headless runner: each file the title, the map, the parental gate and the match
// game load is in turn missing, empty, truncated, of the wrong format, a directory, bit-flipped or (pictures)
// claiming huge dimensions. The game must reach the map and a game, with one log line naming the file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "engine/assets.h"
#include "engine/headless/runner.h"
#include "engine/texture.h"
#include "tests/support/png_header.h"
#include "tests/support/settings_reset.h"

namespace {

namespace fs = std::filesystem;

// Title, map, gear, the gate's keypad, dismissing the gate, level 2, the chooser's match picture, the game.
constexpr const char* kScript =
    "window 1024 768\n"
    "seed 7\n"
    "at 12.5 tap 969 713\n"
    "at 14.0 tap 513.02 268.29\n"
    "at 14.5 tap 4 764\n"
    "at 16.0 tap 822 384\n"
    "at 17.1 tap 212 439\n"
    "at 20.0 quit\n";

/// The trace of one run of the script on the given asset folder, and the files it read.
struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
    std::set<std::string> read;
};

GameRun runGame(const std::string& assets) {
    GameRun run;
    testsupport::resetSettings();
    engine::TextureCache::instance().clear();
    std::istringstream in(kScript);
    std::ostringstream out;
    std::ostringstream err;
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = assets;
    engine::setAssetReadHook([&run](const std::string& name) { run.read.insert(name); });
    run.status = engine::runHeadless({}, in, out, err, hooks);
    engine::setAssetReadHook(nullptr);
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) {
        run.lines.push_back(l);
    }
    return run;
}

/// The class names of every scene's layers, in order.
std::vector<std::string> sceneLines(const GameRun& run) {
    std::vector<std::string> scenes;
    for (const std::string& l : run.lines) {
        if (l.find(R"("ev":"scene")") != std::string::npos) {
            scenes.push_back(l);
        }
    }
    return scenes;
}

int logLinesNaming(const GameRun& run, const std::string& file) {
    return static_cast<int>(std::count_if(run.lines.begin(), run.lines.end(), [&file](const std::string& l) {
        return l.find(R"("ev":"log")") != std::string::npos && l.find(file) != std::string::npos;
    }));
}

/// The pictures and fonts the run reads from the repository's folder (sounds are not read headless).
const std::vector<std::string>& loadedFiles() {
    static const std::vector<std::string> files = [] {
        const GameRun clean = runGame(POMVILLA_ASSET_DIR);
        std::vector<std::string> v;
        for (const std::string& f : clean.read) {
            if (fs::is_regular_file(fs::path(POMVILLA_ASSET_DIR) / f)) {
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

std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

/// A scratch asset folder: links to every file of the repository's folder except the damaged one.
class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& damaged) {
        dir_ = fs::temp_directory_path() / ("pomvilla-faults-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(POMVILLA_ASSET_DIR)) {
            if (entry.path().filename() != damaged) {
                fs::create_symlink(entry.path(), dir_ / entry.path().filename());
            }
        }
    }
    ~ScratchAssets() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
    ScratchAssets(ScratchAssets&&) = delete;
    ScratchAssets& operator=(ScratchAssets&&) = delete;
    [[nodiscard]] const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

/// Damages the file in the scratch folder; false when the fault does not apply to it. `exactlyOne` is cleared
/// for damage that may still decode (a flipped bit in pixel data, a cut that keeps whole rows).
bool damage(const std::string& file, Fault fault, const fs::path& dir, bool& exactlyOne) {
    const fs::path target = dir / file;
    std::vector<char> bytes = bytesOf(fs::path(POMVILLA_ASSET_DIR) / file);
    exactlyOne = true;
    switch (fault) {
        case Fault::Missing:
            break;
        case Fault::Empty:
            writeBytes(target, {});
            break;
        case Fault::Truncated:
            bytes.resize(bytes.size() / 3);
            writeBytes(target, bytes);
            exactlyOne = false;
            break;
        case Fault::WrongFormat: {
            const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'/>\n";
            writeBytes(target, {text.begin(), text.end()});
            break;
        }
        case Fault::Directory:
            fs::create_directory(target);
            break;
        case Fault::BitFlipped:
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
            writeBytes(target, bytes);
            exactlyOne = false;
            break;
        case Fault::HugeDimensions:
            if (!claimHugeSize(bytes)) {
                return false;  // not a picture
            }
            writeBytes(target, bytes);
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
        const ScratchAssets scratch(file);
        bool exactlyOne = true;
        if (!damage(file, fault, scratch.path(), exactlyOne)) {
            continue;
        }
        const GameRun run = runGame(scratch.path().string());
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> scenes = sceneLines(run);
        EXPECT_TRUE(std::any_of(scenes.begin(), scenes.end(), [](const std::string& s) {
            return s.find("\"LevelScreen\"") != std::string::npos;
        })) << "the map never started";
        EXPECT_TRUE(std::any_of(scenes.begin(), scenes.end(), [](const std::string& s) {
            return s.find("\"MatchCard\"") != std::string::npos;
        })) << "no game started";
        const int named = logLinesNaming(run, "\\\"" + file + "\\\"");
        if (fault == Fault::HugeDimensions) {
            // Refused for its size, read from the header before any pixel is decoded.
            EXPECT_EQ(logLinesNaming(run, "20000 x 20000"), 1);
        }
        if (exactlyOne) {
            EXPECT_EQ(named, 1);
        } else {
            EXPECT_LE(named, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLoadedFile, AssetFaultTest, ::testing::ValuesIn(loadedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; }, '_');
                             return name;
                         });

TEST(AssetFaultTable, CoversTheFilesOfEveryScreenOnTheWay) {
    const std::vector<std::string>& files = loadedFiles();
    for (const std::string f : {"SplashBG.jpg", "SplashFont.ttf", "ParentalControl.png"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
    }
    EXPECT_GT(files.size(), 20U);
}

}  // namespace
