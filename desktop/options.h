#pragma once
// The desktop program's command line: window, assets, a script to play and screenshots to take.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

/// One --screenshot request: the frame drawn at virtual time `time` (seconds) goes to `file` as PNG.
struct ScreenshotRequest {
    double time = 0.0;
    std::string file;
};

/// Everything the command line can set.
struct Options {
    int windowWidth = 1024;  // pixels
    int windowHeight = 768;
    bool windowGiven = false;  // --window was on the command line (it wins over a script's window line)
    bool fullscreen = false;
    std::string assets;        // asset root folder
    bool assetsGiven = false;  // --assets was on the command line (it wins over a script's assets line)
    std::string script;        // empty: no script
    std::vector<ScreenshotRequest> screenshots;  // in the order given
    std::optional<double> quitAfter;             // virtual seconds
    bool drawStats = false;                      // log the draw calls per frame whenever they change
    bool help = false;
};

/// The outcome of parsing: options, or one line saying what is wrong.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
};

/// Parses the arguments after the program name. `defaultAssets` is used when --assets is not given.
ParseResult parseOptions(std::span<const std::string_view> args, const std::string& defaultAssets);

/// The usage text printed by --help.
std::string usageText();

}  // namespace desktop
