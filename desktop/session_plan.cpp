/*
 * Settles a session's settings without opening a window. The script is loaded first because it may
 * name the asset folder and window size; command-line values then override it. A script or named
 * folder that cannot be used ends planning with an error, while a missing default folder is just
 * flagged.
 */
#include "desktop/session_plan.h"

#include <filesystem>
#include <system_error>

#include "desktop/script_player.h"

namespace desktop {

std::optional<SessionPlan> planSession(const Options& options, std::string& error) {
    SessionPlan plan;
    if (!options.script.empty()) {
        plan.script = loadScript(options.script, error);
        if (!plan.script) {
            return std::nullopt;
        }
    }
    const bool scriptNamesAssets = plan.script && plan.script->assets;
    plan.assets = !options.assetsGiven && scriptNamesAssets ? *plan.script->assets : options.assets;
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as not a folder instead
    // of throwing.
    if (!std::filesystem::is_directory(plan.assets, ec)) {
        if (options.assetsGiven || scriptNamesAssets) {
            error = "asset folder not found: " + plan.assets;
            return std::nullopt;
        }
        plan.assetsMissing = true;
    }
    plan.window.width = options.windowWidth;
    plan.window.height = options.windowHeight;
    if (!options.windowGiven && plan.script) {
        plan.window.width = static_cast<int>(plan.script->window.width);
        plan.window.height = static_cast<int>(plan.script->window.height);
    }
    plan.window.fullscreen = options.fullscreen;
    return plan;
}

}  // namespace desktop
