#pragma once
// What a desktop session will use, worked out from the command line and the script before anything opens.

#include <optional>
#include <string>

#include "desktop/gl_window.h"
#include "desktop/options.h"
#include "engine/headless/script.h"

namespace desktop {

/// The window, asset folder and script of one session. The command line wins over the script's settings.
struct SessionPlan {
    WindowSettings window;
    std::string assets;
    bool assetsMissing = false;  // the default folder is absent: the game runs on placeholders
    std::optional<engine::Script> script;
};

/// Reads the script (if any) and settles the window size and asset folder. Nullopt with one line in `error`
/// when the script cannot be read or parsed, or an asset folder named by the command line or the script is not
/// a folder.
std::optional<SessionPlan> planSession(const Options& options, std::string& error);

}  // namespace desktop
