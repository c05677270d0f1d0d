#pragma once
// The window as the engine sees it: its pixel size, the design resolution mapped onto it by exact fit, and the
// queue of raw input events that a host feeds in.

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

/// The phase of a touch event.
enum class TouchPhase : std::uint8_t { Down, Move, Up, Cancel };

/// How the design area maps onto the window. Only exact fit: each axis stretched separately, no borders.
enum class ResolutionPolicy : std::uint8_t { ExactFit };

/// The GL view stand-in. Hosts push window events here (pixels, y down); the director delivers them at the
/// start of the next frame, converted to design points: (px * designW / W, (H - py) * designH / H).
class View : public RefCounted {
public:
    static Ref<View> create(const std::string& name, Size frameSizePixels = {1024, 768});

    [[nodiscard]] const std::string& name() const { return name_; }
    void setFrameSize(Size pixels);
    [[nodiscard]] Size frameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size designResolutionSize() const { return design_; }
    [[nodiscard]] Vec2 windowToDesign(Vec2 pixelsYDown) const;
    [[nodiscard]] Vec2 designToWindow(Vec2 design) const;

    // Input from the host, in window pixels (y down).
    void touchDown(int id, float px, float py);
    void touchMove(int id, float px, float py);
    void touchUp(int id, float px, float py);
    void touchCancel(int id, float px, float py);
    void keyReleased(KeyCode key);
    /// Queues a touch given in design coordinates; it is delivered exactly there through the same queue
    /// (the headless host uses it so scripted points are not rounded through float window pixels).
    void touchAtDesignPoint(TouchPhase phase, int id, Vec2 design);

    /// Delivers queued events to the dispatcher (the director calls this first in each frame).
    void deliverInput(EventDispatcher& dispatcher);

    View(std::string name, Size frame);

private:
    enum class InputKind : std::uint8_t { Down, Move, Up, Cancel, Key };
    struct InputEvent {
        InputKind kind = InputKind::Down;
        int id = 0;
        Vec2 pixels;  // window pixels, or the design point itself when inDesign
        KeyCode key = KeyCode::Other;
        bool inDesign = false;
    };
    std::string name_;
    Size frame_;
    Size design_;
    std::vector<InputEvent> queue_;
    std::vector<Touch> active_;
};

}  // namespace engine
