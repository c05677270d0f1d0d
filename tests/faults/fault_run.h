#pragma once
// The hostile-asset runs' common parts: the real game played on the headless runner over a scratch asset folder
// in which one file (or several) is damaged, and what its trace shows.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace faults {

namespace fs = std::filesystem;

/// The trace of one run of the script on the given asset folder, and the files it read.
struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
    std::set<std::string> read;
};

/// Title, map, gear, the gate's keypad, dismissing the gate, level 2, the chooser's match picture, the game.
GameRun runGame(const std::string& assets);

/// The trace's scene lines, in order.
std::vector<std::string> sceneLines(const GameRun& run);
/// True when the map and then the match game started.
bool reachedTheMapAndAGame(const GameRun& run);
/// Log lines whose text holds `text`.
int logLinesHolding(const GameRun& run, const std::string& text);
/// Log lines naming `file` in double quotes.
int logLinesNaming(const GameRun& run, const std::string& file);

std::vector<char> bytesOf(const fs::path& p);
void writeBytes(const fs::path& p, const std::vector<char>& bytes);

/// A scratch asset folder: links to every file of the repository's folder except the damaged ones.
class ScratchAssets {
public:
    explicit ScratchAssets(const std::set<std::string>& damaged);
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
    ScratchAssets(ScratchAssets&&) = delete;
    ScratchAssets& operator=(ScratchAssets&&) = delete;
    [[nodiscard]] const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

/// A file name as a test's name: every character that is not a letter or digit becomes '_'.
std::string testName(std::string name);

}  // namespace faults
