#pragma once
// The browser host: the WebGL context on the page's canvas, the GLES2 renderer plugged into the director, the
// canvas kept at the window's size in device pixels, the page's touches, mouse, wheel, keys and visibility turned into
// the engine's input and life-cycle calls, and the frame loop on the browser's animation frames.

#include <array>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/backends/gles2_renderer.h"
#include "engine/frame_pacer.h"
#include "web/canvas_fit.h"
#include "web/touch_ids.h"

namespace web {

/// One game session in the page. Exactly one lives while the game runs; the browser's callbacks reach it
/// through the pointer they were registered with.
class WebHost {
public:
    /// Makes the WebGL 1 context on the canvas `canvasSelector` with the application's attributes (stencil on,
    /// no antialiasing) and the renderer. Null, with `error` set, when the browser gives no WebGL.
    static std::unique_ptr<WebHost> open(const std::string& canvasSelector, const engine::GlContextAttributes& gl,
                                         std::string& error);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;
    WebHost(WebHost&&) = delete;
    WebHost& operator=(WebHost&&) = delete;

    /// Installs a view of the canvas's pixel size and the renderer into the director.
    void attachToEngine();
    /// Registers the page's input, key and visibility callbacks and starts the animation-frame loop.
    void startLoop();

    /// The back key, as the browser's back button asks for it.
    void pressBack();
    /// Background when hidden, foreground when shown again; each change reported once.
    void setHidden(bool hidden);
    /// The browser lost the WebGL context: logged once, and the director stops drawing (the game runs on).
    void loseContext();

    [[nodiscard]] CanvasPixels canvasPixels() const { return pixels_; }
    /// Average milliseconds the director's frame (input, update and drawing) took over the recent frames.
    [[nodiscard]] double averageFrameMilliseconds() const;
    /// Game frames run so far.
    [[nodiscard]] long framesRun() const { return frames_; }

    WebHost() = default;  // use open()

    // Called from the browser's callbacks.
    void tick(double nowSeconds);
    void touch(int phase, long identifier, double cssX, double cssY);
    void mouse(int phase, double cssX, double cssY);
    /// A wheel or trackpad scroll of this many CSS pixels (x right, y down).
    void wheel(double cssDx, double cssDy) const;
    [[nodiscard]] double canvasCssHeight() const;

private:
    /// Follows the canvas's CSS box and the device pixel ratio; true when the pixel size changed.
    bool fitCanvas();

    std::string canvas_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<engine::Gles2Renderer> renderer_;
    CanvasPixels pixels_;
    double cssToPixelsX_ = 1.0;
    double cssToPixelsY_ = 1.0;
    TouchIds touches_;
    bool mouseDown_ = false;
    bool hidden_ = false;
    bool contextLost_ = false;
    bool attached_ = false;
    engine::FramePacer pacer_{1.0 / 60.0};
    long frames_ = 0;
    static constexpr int kFrameSamples = 120;
    std::array<double, kFrameSamples> frameCost_{};  // milliseconds
    int frameCostNext_ = 0;
    int frameCostCount_ = 0;
};

}  // namespace web
