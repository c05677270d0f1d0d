#pragma once
// The window as the engine sees it: its pixel size, the design resolution fitted onto it, and the queue of raw
// input events that a host feeds in.

#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

/// The phase of a touch event.
enum class TouchPhase : std::uint8_t { Down, Move, Up, Cancel };

/// How the design area maps onto the window it is set for. Only exact fit: each axis stretched separately, no
/// borders. (A later change of the window's shape is fitted without stretching; see View.)
enum class ResolutionPolicy : std::uint8_t { ExactFit };

/// How far one press of an arrow key scrolls, in design units (hosts send it through scrollDesign).
inline constexpr float kArrowKeyScroll = 128.0F;
/// Window pixels one notch of a mouse wheel scrolls, where the host counts the wheel in notches or lines.
inline constexpr float kWheelNotchPixels = 100.0F;

/// The GL view stand-in. Hosts push window events here (pixels, y down); the director delivers them at the
/// start of the next frame, converted to design points.
///
/// Fitting. Setting the design resolution maps it onto the whole window of that moment, each axis stretched
/// separately (exact fit): (px * designW / W, (H - py) * designH / H). That window is remembered as the one
/// the design was set for. When the window later takes another shape, the picture does not stretch: what the
/// remembered window showed is scaled uniformly to fit inside the new one and centred, and the design plane
/// beyond the design area is shown in the bands that are left (visibleDesignRect()). A window of the same
/// proportions is the exact fit again.
class View : public RefCounted {
public:
    static Ref<View> create(const std::string& name, Size frameSizePixels = {1024, 768});

    [[nodiscard]] const std::string& name() const { return name_; }
    /// The window's new pixel size. Calls the frame-size hook when the size changed.
    void setFrameSize(Size pixels);
    [[nodiscard]] Size frameSize() const { return frame_; }
    /// Sets the design area and fits it onto the window as it is now (exact fit).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size designResolutionSize() const { return design_; }
    /// The window the design resolution was set for (pixels).
    [[nodiscard]] Size fittedFrameSize() const { return fitted_; }
    /// The part of the design plane that covers the whole window, in design units: the design area itself in
    /// the window it was set for, wider or taller when the window's proportions changed since.
    [[nodiscard]] Rect visibleDesignRect() const;
    [[nodiscard]] Vec2 windowToDesign(Vec2 pixelsYDown) const;
    [[nodiscard]] Vec2 designToWindow(Vec2 design) const;
    /// Called with the new size whenever setFrameSize changes it (empty: none). The game listens here to adapt
    /// its screens to a turned or resized window.
    void setFrameSizeHook(std::function<void(Size)> hook) { frameSizeHook_ = std::move(hook); }

    // Input from the host, in window pixels (y down).
    /// Finger `id`'s touch in `phase` at window pixels: the one call every host makes for a touch.
    void touch(TouchPhase phase, int id, float px, float py);
    void touchDown(int id, float px, float py);
    void touchMove(int id, float px, float py);
    void touchUp(int id, float px, float py);
    void touchCancel(int id, float px, float py);
    void keyReleased(KeyCode key);
    /// A wheel or trackpad scroll of this many window pixels (y down): positive x scrolls towards the right
    /// end of the content, positive y towards its bottom (the wheel turned towards the player).
    void scrollPixels(float dx, float dy);
    /// A scroll of this many design units (the arrow keys, scripts), in the same directions (x right, y down).
    void scrollDesign(Vec2 amount);
    /// Queues a touch given in design coordinates; it is delivered exactly there through the same queue
    /// (the headless host uses it so scripted points are not rounded through float window pixels).
    void touchAtDesignPoint(TouchPhase phase, int id, Vec2 design);

    /// Delivers queued events to the dispatcher (the director calls this first in each frame).
    void deliverInput(EventDispatcher& dispatcher);

    View(std::string name, Size frame);

private:
    enum class InputKind : std::uint8_t { Down, Move, Up, Cancel, Key, Scroll };
    /// The touch kinds stand first, in the order of the touch phases.
    static constexpr InputKind touchKindOf(TouchPhase phase) { return static_cast<InputKind>(phase); }
    struct InputEvent {
        InputKind kind = InputKind::Down;
        int id = 0;
        Vec2 pixels;  // window pixels, or the design point (a scroll: the design amount) itself when inDesign
        KeyCode key = KeyCode::Other;
        bool inDesign = false;
    };
    /// Design units per window pixel along each axis, and the visible rectangle, for the current window.
    struct Fit {
        Rect visible;
        double unitsPerPixelX = 1.0;
        double unitsPerPixelY = 1.0;
    };
    [[nodiscard]] Fit fit() const;

    std::string name_;
    Size frame_;
    Size design_;
    Size fitted_;  // the window the design was set for
    std::function<void(Size)> frameSizeHook_;
    std::vector<InputEvent> queue_;
    std::vector<Touch> active_;
};

}  // namespace engine
