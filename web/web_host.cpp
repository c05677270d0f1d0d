/*
 * Runs the game inside a web page. A host is opened with its WebGL context and renderer, attached
 * to the director, and then started, in that order, since each step uses what the one before it
 * made. From then on the browser drives everything: its callbacks carry the host's pointer, turn
 * page events into host calls and pass them to the director's view, while each animation frame
 * refits the canvas, runs the due game steps and draws once. The pixel size and the two
 * CSS-to-pixel factors link both paths, so input lands where the picture is drawn. Teardown goes
 * in reverse.
 */
#include "web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <numeric>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/view.h"

namespace web {
namespace {

constexpr const char* kTag = "web";

// Plain ints, so that the host's public touch and mouse calls can take a phase without the header
// knowing this enum. The mouse never sends kCancel.
enum Phase : int { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

// The cast holds because every registration that uses it passes a WebHost pointer as its user
// data.
WebHost* hostOf(void* userData) {
    return static_cast<WebHost*>(userData);
}

// The browser clock counts milliseconds and tick takes seconds, so 2500 ms arrives as 2.5.
void onAnimationFrame(void* userData) {
    hostOf(userData)->tick(emscripten_get_now() / 1000.0);
}

EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void* userData) {
    int phase = kMove;
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            phase = kDown;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            phase = kUp;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            phase = kCancel;
            break;
        default:
            break;
    }
    // The event's touches array has room for 32 points, so the loop never reads beyond it.
    const int count = std::min(event->numTouches, 32);
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event also lists fingers that did not cause it. Without this test, a second finger
        // going down would send another press for the first one.
        if (point.isChanged != 0) {
            hostOf(userData)->touch(phase, point.identifier, static_cast<double>(point.targetX),
                                    static_cast<double>(point.targetY));
        }
    }
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming of the page
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* userData) {
    // Presses and releases of other buttons are left to the browser. A move passes whatever its
    // button field holds, because that field names no button during a move; mouse() decides
    // whether it is a drag.
    if (event->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    int phase = kMove;
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        phase = kDown;
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
        phase = kUp;
    }
    hostOf(userData)->mouse(phase, static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    return EM_TRUE;
}

/// CSS pixels of one line of a wheel that counts in lines; a page is the canvas's height.
constexpr double kWheelLinePixels = engine::kWheelNotchPixels / 3.0;

// Brings the three units a wheel may count in to CSS pixels; wheel() then scales them to device
// pixels. With deltaMode in lines, a deltaY of 3 gives 3 * kWheelNotchPixels / 3, exactly one
// notch.
EM_BOOL onWheel(int /*eventType*/, const EmscriptenWheelEvent* event, void* userData) {
    double unit = 1.0;
    if (event->deltaMode == DOM_DELTA_LINE) {
        unit = kWheelLinePixels;
    } else if (event->deltaMode == DOM_DELTA_PAGE) {
        unit = hostOf(userData)->canvasCssHeight();
    }
    hostOf(userData)->wheel(event->deltaX * unit, event->deltaY * unit);
    return EM_TRUE;  // the page itself never scrolls or zooms under the game
}

// Arrow keys scroll by a fixed amount handed to scrollDesign, so unlike the wheel they skip the
// CSS-to-pixel factors. Right and down are positive. Any other key returns EM_FALSE and keeps its
// browser default.
EM_BOOL onKeyDown(int /*eventType*/, const EmscriptenKeyboardEvent* event, void* /*userData*/) {
    const std::string_view key(event->key);
    engine::Vec2 amount;
    if (key == "ArrowLeft") {
        amount = {-engine::kArrowKeyScroll, 0.0F};
    } else if (key == "ArrowRight") {
        amount = {engine::kArrowKeyScroll, 0.0F};
    } else if (key == "ArrowUp") {
        amount = {0.0F, -engine::kArrowKeyScroll};
    } else if (key == "ArrowDown") {
        amount = {0.0F, engine::kArrowKeyScroll};
    } else {
        return EM_FALSE;
    }
    if (engine::View* view = engine::Director::instance().view()) {
        view->scrollDesign(amount);  // a held key repeats, scrolling on
    }
    // Taken even when there is no view yet, so the arrows do not scroll the page either.
    return EM_TRUE;
}

// Back acts on the release, so holding Escape down, which repeats only the key-down event, still
// gives one back press.
EM_BOOL onKeyUp(int /*eventType*/, const EmscriptenKeyboardEvent* event, void* userData) {
    if (std::string_view(event->key) == "Escape") {
        hostOf(userData)->pressBack();
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    hostOf(userData)->setHidden(event->hidden != 0);
    return EM_FALSE;
}

// EM_FALSE leaves the browser's default in place, and by the WebGL rules a lost context is then
// not restored. That fits loseContext, which detaches the renderer for good.
EM_BOOL onContextLost(int /*eventType*/, const void* /*reserved*/, void* userData) {
    hostOf(userData)->loseContext();
    return EM_FALSE;
}

/// Sends the page's touches, mouse buttons, wheel, arrow keys, key releases, visibility changes and a lost WebGL
/// context on the canvas to `host`; with a null host, takes every one of those callbacks off again.
void routePageEvents(const char* canvas, WebHost* host) {
    const bool on = host != nullptr;
    // Emscripten removes a handler when given a null callback for the same target, so the selector
    // must be the same one used when the callbacks were put on.
    emscripten_set_touchstart_callback(canvas, host, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_touchmove_callback(canvas, host, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_touchend_callback(canvas, host, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(canvas, host, EM_FALSE, on ? onTouch : nullptr);
    emscripten_set_mousedown_callback(canvas, host, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_mousemove_callback(canvas, host, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(canvas, host, EM_FALSE, on ? onMouse : nullptr);
    emscripten_set_wheel_callback(canvas, host, EM_FALSE, on ? onWheel : nullptr);
    // Keys are heard on the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, host, EM_FALSE, on ? onKeyDown : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, host, EM_FALSE, on ? onKeyUp : nullptr);
    emscripten_set_visibilitychange_callback(host, EM_FALSE, on ? onVisibility : nullptr);
    emscripten_set_webglcontextlost_callback(canvas, host, EM_FALSE, on ? onContextLost : nullptr);
}

}  // namespace

std::unique_ptr<WebHost> WebHost::open(const std::string& canvasSelector, const engine::GlContextAttributes& gl,
                                       std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the page behind never shows through
    // WebGL takes only yes or no for these buffers, so a requested stencil of 8 bits becomes
    // EM_TRUE and the browser picks the actual depth.
    attributes.depth = gl.depth > 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = gl.stencil > 0 ? EM_TRUE : EM_FALSE;
    attributes.antialias = gl.multisampling > 0 ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    // WebGL 1 is the browser's counterpart of OpenGL ES 2, which the renderer is written for.
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser gives no WebGL on the page's canvas";
        return nullptr;
    }
    // GL calls go to the current context, so this must come before the renderer is created.
    emscripten_webgl_make_context_current(context);
    auto host = std::make_unique<WebHost>();
    host->canvas_ = canvasSelector;
    host->context_ = static_cast<int>(context);
    // Measures the canvas first, so that pixels_ holds the real size when the viewport is set
    // below and when attachToEngine creates the view.
    host->fitCanvas();
    host->renderer_ = engine::Gles2Renderer::create(error);
    if (!host->renderer_) {
        error = "cannot set up WebGL drawing: " + error;
        emscripten_webgl_destroy_context(context);
        return nullptr;
    }
    host->renderer_->setViewportSize(host->pixels_.width, host->pixels_.height);
    return host;
}

WebHost::~WebHost() {
    // The loop and the callbacks hold a raw pointer to this host, so they are stopped before
    // anything they use is taken down.
    emscripten_cancel_main_loop();
    routePageEvents(canvas_.c_str(), nullptr);
    if (attached_) {
        // The scenes and textures go while the context lives, so their GL names are deleted on it.
        engine::Director::reset();
    }
    // Reset by hand because members are destroyed only after this body ends, when the context
    // would already be gone.
    renderer_.reset();
    if (context_ > 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

bool WebHost::fitCanvas() {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const CanvasPixels pixels = canvasPixelsFor(cssW, cssH, emscripten_get_device_pixel_ratio());
    // The factors come from the final pixel size rather than from the device pixel ratio, so they
    // stay exact whatever canvasPixelsFor returns. A box 400 wide with 800 pixels gives 2.0, and a
    // touch at 150 lands on 300. A box of no size falls back to 1.0 instead of dividing by zero.
    cssToPixelsX_ = cssW > 0.0 ? static_cast<double>(pixels.width) / cssW : 1.0;
    cssToPixelsY_ = cssH > 0.0 ? static_cast<double>(pixels.height) / cssH : 1.0;
    int bufferW = 0;
    int bufferH = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &bufferW, &bufferH);
    // The real buffer is compared as well as the remembered size, so a change made from outside is
    // noticed. Leaving early matters, since setting a canvas's size clears its picture even when
    // the numbers are the same.
    if (pixels == pixels_ && bufferW == pixels.width && bufferH == pixels.height) {
        return false;
    }
    pixels_ = pixels;
    emscripten_set_canvas_element_size(canvas_.c_str(), pixels.width, pixels.height);
    return true;
}

void WebHost::attachToEngine() {
    engine::Director& director = engine::Director::instance();
    director.setView(
        engine::View::create("Pomvilla", {static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)}));
    // The director gets a plain pointer while renderer_ keeps ownership; attached_ records that
    // the director must let go of it before the renderer dies.
    director.setRenderer(renderer_.get());
    attached_ = true;
}

void WebHost::startLoop() {
    routePageEvents(canvas_.c_str(), this);
    // Replaces the default pacer of 1/60 s with one at the director's own interval, the same
    // length tick passes to each step.
    pacer_ = engine::FramePacer(engine::Director::instance().animationInterval());
    EmscriptenVisibilityChangeEvent visibility;
    // The visibility callback reports only changes, so a page that is already hidden at the start
    // has to be asked about here.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden != 0) {
        setHidden(true);
    }
    // 0 fps: the browser's animation frames drive the loop; no simulated infinite loop, start-up returns.
    emscripten_set_main_loop_arg(onAnimationFrame, this, 0, 0);
}

void WebHost::loseContext() {
    if (contextLost_) {
        return;
    }
    // The browser took the drawing context away (a tab long in the background on a phone, a GPU reset): every GL
    // name is gone with it. The game goes on without drawing until the page is loaded again.
    contextLost_ = true;
    engine::log(engine::LogPriority::Warn, kTag, "the page lost its WebGL context; reload the page to see the game");
    // Only the director's pointer is cleared. The renderer object stays until the destructor, and
    // tick stops touching it through contextLost_.
    if (attached_) {
        engine::Director::instance().setRenderer(nullptr);
    }
}

void WebHost::pressBack() {
    if (engine::View* view = engine::Director::instance().view()) {
        view->keyReleased(engine::KeyCode::Back);
    }
}

void WebHost::setHidden(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    engine::Application* app = engine::Application::current();
    if (app == nullptr) {
        return;
    }
    if (hidden) {
        engine::log(engine::LogPriority::Info, kTag, "page hidden: the game goes to the background");
        app->enterBackground();
    } else {
        engine::log(engine::LogPriority::Info, kTag, "page shown: the game comes to the foreground");
        // Browsers hold back animation frames while a page is hidden, so the next one may come
        // long after the last. The pacer starts afresh before the game returns to the foreground.
        pacer_.restart();
        app->enterForeground();
    }
}

void WebHost::touch(int phase, long identifier, double cssX, double cssY) {
    engine::View* view = engine::Director::instance().view();
    if (view == nullptr) {
        return;
    }
    const auto px = static_cast<float>(cssX * cssToPixelsX_);
    // With fingers 1 and 2 down, lifting the first frees 1 and the next finger to land gets it. A
    // move or lift of an unknown identifier yields no id and is dropped.
    const auto py = static_cast<float>(cssY * cssToPixelsY_);
    // A press takes a finger number; a move keeps it; a lift or a cancel gives it back.
    const std::optional<int> id = phase == kDown   ? std::optional<int>(touches_.press(identifier))
                                  : phase == kMove ? touches_.find(identifier)
                                                   : touches_.release(identifier);
    if (id) {
        const engine::TouchPhase touchPhase = phase == kDown   ? engine::TouchPhase::Down
                                              : phase == kMove ? engine::TouchPhase::Move
                                              : phase == kUp   ? engine::TouchPhase::Up
                                                               : engine::TouchPhase::Cancel;
        view->touch(touchPhase, *id, px, py);
    }
}

void WebHost::mouse(int phase, double cssX, double cssY) {
    engine::View* view = engine::Director::instance().view();
    if (view == nullptr) {
        return;
    }
    const auto px = static_cast<float>(cssX * cssToPixelsX_);
    const auto py = static_cast<float>(cssY * cssToPixelsY_);
    // mouseDown_ pairs each press with one release: hovering sends no moves, a repeated press is
    // ignored, and so is a release without a press. Id 0 cannot clash with fingers, which start at
    // 1.
    if (phase == kDown && !mouseDown_) {
        mouseDown_ = true;
        view->touchDown(TouchIds::kMouse, px, py);
    } else if (phase == kMove && mouseDown_) {
        view->touchMove(TouchIds::kMouse, px, py);
    } else if (phase == kUp && mouseDown_) {
        mouseDown_ = false;
        view->touchUp(TouchIds::kMouse, px, py);
    }
}

void WebHost::wheel(double cssDx, double cssDy) const {
    if (engine::View* view = engine::Director::instance().view()) {
        view->scrollPixels(static_cast<float>(cssDx * cssToPixelsX_), static_cast<float>(cssDy * cssToPixelsY_));
    }
}

double WebHost::canvasCssHeight() const {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    return cssH;
}

void WebHost::tick(double nowSeconds) {
    engine::Director& director = engine::Director::instance();
    // fitCanvas stands first so that it runs even after the context is lost, keeping the canvas
    // size and input factors up to date; only the renderer and view are then left alone.
    if (fitCanvas() && !contextLost_) {
        renderer_->setViewportSize(pixels_.width, pixels_.height);
        if (engine::View* view = director.view()) {
            view->setFrameSize({static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)});
        }
    }
    // The steps that keep game time with real time, then one drawing of where they left the world.
    const int steps = pacer_.stepsAt(nowSeconds);
    if (steps > 0) {
        const double interval = director.animationInterval();
        const double start = emscripten_get_now();
        for (int i = 0; i < steps; ++i) {
            director.step(interval);
            ++frames_;
        }
        director.draw();  // nothing reaches WebGL when the frame is the same, and the canvas keeps the last one
        // The drawing is shared among the steps it served. Two steps and a draw taking 10 ms are
        // stored as 5 ms twice, so the average counts per game frame and not per animation frame.
        const double perStep = (emscripten_get_now() - start) / steps;
        for (int i = 0; i < steps; ++i) {
            frameCost_.at(static_cast<std::size_t>(frameCostNext_)) = perStep;
            // The samples form a ring: after slot 119 comes slot 0, overwriting the oldest, while
            // the count stops at kFrameSamples.
            frameCostNext_ = (frameCostNext_ + 1) % kFrameSamples;
            frameCostCount_ = std::min(frameCostCount_ + 1, kFrameSamples);
        }
    }
    if (director.isEnded()) {
        emscripten_cancel_main_loop();
    }
}

double WebHost::averageFrameMilliseconds() const {
    if (frameCostCount_ == 0) {
        return 0.0;
    }
    // Slots fill from 0 upward, so the first frameCostCount_ entries are the valid ones. Once the
    // ring is full, that is the whole array and the order does not matter to the sum.
    const double sum = std::accumulate(frameCost_.begin(), frameCost_.begin() + frameCostCount_, 0.0);
    return sum / frameCostCount_;
}

}  // namespace web
