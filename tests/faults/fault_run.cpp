// Running the real game headless over a damaged asset folder.

#include "tests/faults/fault_run.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/app_entry.h"
#include "engine/assets.h"
#include "engine/headless/runner.h"
#include "engine/texture.h"
#include "tests/support/settings_reset.h"

namespace faults {

namespace {

// Plays one fixed, seeded session of the game inside the test process and keeps its output as
// lines, which the query functions search by plain substring. A test builds a ScratchAssets,
// writes its damage there, passes the path to runGame and then queries the returned GameRun.
constexpr const char* kScript =
    "window 1024 768\n"
    "seed 7\n"
    "at 12.5 tap 969 713\n"
    "at 14.0 tap 513.02 268.29\n"
    "at 14.5 tap 4 764\n"
    "at 16.0 tap 822 384\n"
    "at 17.1 tap 212 439\n"
    "at 20.0 quit\n";

}  // namespace

GameRun runGame(const std::string& assets) {
    GameRun run;
    testsupport::resetSettings();
    // Textures cached by an earlier run in this process could stand in for the damaged file, which
    // would then not be read.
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
    // The hook holds a reference to the local `run`, so it must be gone before this function
    // returns.
    engine::setAssetReadHook(nullptr);
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) {
        run.lines.push_back(l);
    }
    return run;
}

std::vector<std::string> sceneLines(const GameRun& run) {
    std::vector<std::string> scenes;
    for (const std::string& l : run.lines) {
        if (l.find(R"("ev":"scene")") != std::string::npos) {
            scenes.push_back(l);
        }
    }
    return scenes;
}

bool reachedTheMapAndAGame(const GameRun& run) {
    const std::vector<std::string> scenes = sceneLines(run);
    const auto map = std::find_if(scenes.begin(), scenes.end(),
                                  [](const std::string& s) { return s.find("\"LevelScreen\"") != std::string::npos; });
    // The search starts at the first map line, so a game seen only before the map does not count.
    return map != scenes.end() && std::any_of(map, scenes.end(), [](const std::string& s) {
               return s.find("\"MatchCard\"") != std::string::npos;
           });
}

int logLinesHolding(const GameRun& run, const std::string& text) {
    return static_cast<int>(std::count_if(run.lines.begin(), run.lines.end(), [&text](const std::string& l) {
        return l.find(R"("ev":"log")") != std::string::npos && l.find(text) != std::string::npos;
    }));
}

int logLinesNaming(const GameRun& run, const std::string& file) {
    // Quotes inside a logged message are escaped in the trace, so TapItem.mp3 is sought as
    // \"TapItem.mp3\"; the closing quotes stop it matching inside a longer name.
    return logLinesHolding(run, "\\\"" + file + "\\\"");
}

std::vector<char> bytesOf(const fs::path& p) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScratchAssets::ScratchAssets(const std::set<std::string>& damaged) {
    // The process id separates test processes running side by side; within one process all
    // instances share this path, so only one may exist at a time.
    dir_ = fs::temp_directory_path() / ("pomvilla-faults-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(POMVILLA_ASSET_DIR)) {
        // Damaged names get no link, since writing through one would overwrite the repository's
        // own file.
        if (!damaged.contains(entry.path().filename().string())) {
            fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        }
    }
}

ScratchAssets::~ScratchAssets() {
    std::error_code ec;
    // Removes the links, not their targets; the error code keeps a failed removal from throwing
    // out of the destructor.
    fs::remove_all(dir_, ec);
}

std::string testName(std::string name) {
    // SplashBG.jpg becomes SplashBG_jpg; the cast matters because isalnum is undefined for
    // negative char values.
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; }, '_');
    return name;
}

}  // namespace faults
