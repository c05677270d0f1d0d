#pragma once
// One desktop session: the window, the GLES2 renderer plugged into the director, and the frame loop that feeds
// input in, runs the director at its animation interval, takes screenshots and presents frames.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/gl_window.h"
#include "desktop/input_mapper.h"
#include "desktop/options.h"
#include "engine/backends/gles2_renderer.h"

namespace desktop {

/// How the frame loop runs.
struct LoopSettings {
    std::vector<ScreenshotRequest> screenshots;
    std::optional<double> quitAfter;  // virtual seconds
    bool realTime = true;             // pace frames at the animation interval; false runs them as fast as they draw
    bool drawStats = false;           // log draw calls whenever they change
};

/// What the loop calls back into: the application's life-cycle and a hook run before each frame.
struct LoopHooks {
    /// Before each frame, with the virtual time reached so far (script playback feeds input here).
    std::function<void(double virtualTime)> beforeFrame;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    /// True when nothing more is going to happen (the script ended and asked to quit).
    std::function<bool()> finished;
};

/// Owns the window and the renderer. While attached, the director draws with the renderer and the view
/// follows the window's size.
class HostSession {
public:
    /// Opens the window and builds the renderer; null with `error` set when either fails.
    static std::unique_ptr<HostSession> open(const WindowSettings& window, const engine::GlContextAttributes& gl,
                                             std::string& error);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;
    HostSession(HostSession&&) = delete;
    HostSession& operator=(HostSession&&) = delete;

    /// Installs a view named `viewName` of the window's pixel size and the renderer into the director.
    void attachToEngine(const std::string& viewName);
    /// Drops the engine's scenes and cached textures while the GL context still lives, then unplugs the renderer.
    void detachFromEngine();

    /// Runs frames until the window closes, the quit time passes or the director ends. Returns 0, or 1 when a
    /// screenshot could not be written or was never reached.
    int run(const LoopSettings& settings, const LoopHooks& hooks);

    [[nodiscard]] engine::Gles2Renderer& renderer() { return *renderer_; }
    [[nodiscard]] GlWindow& window() { return *window_; }
    /// Virtual seconds drawn so far.
    [[nodiscard]] double virtualTime() const { return virtualTime_; }

    HostSession() = default;  // use open()

private:
    void followWindowSize();
    bool takeScreenshot(const ScreenshotRequest& request);
    void reportDrawStats();

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<engine::Gles2Renderer> renderer_;
    InputMapper input_;
    bool attached_ = false;
    double virtualTime_ = 0.0;
    int lastStatsCalls_ = -1;
    std::string lastStatsScreen_;
};

}  // namespace desktop
