// The window stand-in: frame and design sizes, the fitting of the design onto the window and the queue of raw
// input events.

#include "engine/view.h"

#include <algorithm>

namespace engine {

// Queues raw touches, keys and scrolls as a host reports them and, when deliverInput runs, turns
// window pixels into design points and passes them on in arrival order. Both point conversions and
// the pixel scroll go through fit(), which works out the mapping afresh from the current window,
// the design size and the window that design was set for. Nothing is cached, so a resize takes
// effect at once, also for events already queued. Touches in progress are remembered between
// deliveries.
Ref<View> View::create(const std::string& name, Size frameSizePixels) {
    return makeRef<View>(name, frameSizePixels);
}

View::View(std::string name, Size frame) : name_(std::move(name)), frame_(frame) {}

// The window the design was set for stays as it is, which is how fit() can tell that the
// proportions changed. The new size is stored before the hook runs, so the hook sees it through
// frameSize(), and calling back with the same size ends at once.
void View::setFrameSize(Size pixels) {
    if (pixels == frame_) {
        return;
    }
    frame_ = pixels;
    if (frameSizeHook_) {
        const std::function<void(Size)> hook = frameSizeHook_;  // the hook may set another one
        hook(pixels);
    }
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    design_ = {width, height};
    fitted_ = frame_;
}

namespace {
// Until both design sides are above zero, one design unit is one window pixel.
Size effectiveDesign(Size design, Size frame) {
    return design.width > 0 && design.height > 0 ? design : frame;
}
bool positive(Size s) {
    return s.width > 0 && s.height > 0;
}
}  // namespace

// Example: a 1024x768 design set in a 1024x768 window that is now 2048x768. The factor k is min(2,
// 1) = 1, a pixel stays one unit, and the visible rectangle is 2048 wide starting at x = (1024 -
// 2048) / 2 = -512.
View::Fit View::fit() const {
    const Size d = effectiveDesign(design_, frame_);
    Fit f;
    f.visible = Rect{{0.0F, 0.0F}, d};
    if (!positive(frame_) || !positive(d)) {
        return f;
    }
    // With no usable remembered window or design, the current window stands in for it, so the
    // proportions match and the exact fit below applies.
    const Size was = positive(fitted_) && positive(design_) ? fitted_ : frame_;
    // A double holds the product of two floats exactly, so the equality test on the proportions is
    // free of rounding.
    const double w = frame_.width;
    const double h = frame_.height;
    // The same proportions as the window the design was set for (whole pixel sizes compare exactly): the
    // design area covers the window, each axis stretched as it was then.
    if (w * was.height == h * was.width) {
        f.unitsPerPixelX = d.width / w;
        f.unitsPerPixelY = d.height / h;
        return f;
    }
    // Otherwise the old window's picture, scaled by the same factor along both axes, fits inside this one.
    const double k = std::min(w / was.width, h / was.height);
    f.unitsPerPixelX = d.width / (k * was.width);
    f.unitsPerPixelY = d.height / (k * was.height);
    const double visibleW = w * f.unitsPerPixelX;
    const double visibleH = h * f.unitsPerPixelY;
    f.visible = Rect{{static_cast<float>((d.width - visibleW) * 0.5), static_cast<float>((d.height - visibleH) * 0.5)},
                     {static_cast<float>(visibleW), static_cast<float>(visibleH)}};
    return f;
}

Rect View::visibleDesignRect() const {
    return fit().visible;
}

// Flips y as well as scaling: pixel row 0 is the top edge of the visible rectangle, row
// frame_.height its bottom edge.
Vec2 View::windowToDesign(Vec2 pixelsYDown) const {
    if (!positive(frame_)) {
        return pixelsYDown;
    }
    const Rect v = fit().visible;
    const double x = v.origin.x + static_cast<double>(pixelsYDown.x) * v.size.width / frame_.width;
    const double y = v.origin.y + (static_cast<double>(frame_.height) - pixelsYDown.y) * v.size.height / frame_.height;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 View::designToWindow(Vec2 design) const {
    const Rect v = fit().visible;
    // Guards the divisions below; the size is empty only when neither a design nor a window size
    // is set.
    if (!positive(v.size)) {
        return design;
    }
    const double px = (static_cast<double>(design.x) - v.origin.x) * frame_.width / v.size.width;
    const double py = static_cast<double>(frame_.height) -
                      (static_cast<double>(design.y) - v.origin.y) * frame_.height / v.size.height;
    return {static_cast<float>(px), static_cast<float>(py)};
}

void View::touch(TouchPhase phase, int id, float px, float py) {
    queue_.push_back({touchKindOf(phase), id, {px, py}, KeyCode::Other});
}

void View::touchDown(int id, float px, float py) {
    touch(TouchPhase::Down, id, px, py);
}

void View::touchMove(int id, float px, float py) {
    touch(TouchPhase::Move, id, px, py);
}

void View::touchUp(int id, float px, float py) {
    touch(TouchPhase::Up, id, px, py);
}

void View::touchCancel(int id, float px, float py) {
    touch(TouchPhase::Cancel, id, px, py);
}

void View::keyReleased(KeyCode key) {
    queue_.push_back({InputKind::Key, 0, {}, key});
}

void View::scrollPixels(float dx, float dy) {
    queue_.push_back({InputKind::Scroll, 0, {dx, dy}, KeyCode::Other});
}

void View::scrollDesign(Vec2 amount) {
    queue_.push_back({InputKind::Scroll, 0, amount, KeyCode::Other, true});
}

void View::touchAtDesignPoint(TouchPhase phase, int id, Vec2 design) {
    queue_.push_back({touchKindOf(phase), id, design, KeyCode::Other, true});
}

void View::deliverInput(EventDispatcher& dispatcher) {
    // The queue is emptied before any handler runs, so an event that a handler pushes waits for
    // the next call and cannot disturb this loop.
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) {
        if (e.kind == InputKind::Key) {
            dispatcher.keyReleased(e.key);
            continue;
        }
        if (e.kind == InputKind::Scroll) {
            if (e.inDesign) {
                dispatcher.scrolled(e.pixels);
            } else {
                // Only the scale applies to a scroll, not the origin or the y flip, because it is
                // a distance. At 0.5 units per pixel, 100 pixels become 50 units.
                const Fit f = fit();
                dispatcher.scrolled({static_cast<float>(e.pixels.x * f.unitsPerPixelX),
                                     static_cast<float>(e.pixels.y * f.unitsPerPixelY)});
            }
            continue;
        }
        const Vec2 at = e.inDesign ? e.pixels : windowToDesign(e.pixels);
        auto it = active_.begin();
        while (it != active_.end() && it->id != e.id) {
            ++it;
        }
        if (e.kind == InputKind::Down) {
            // All points start at the press, so the first move reports it as previousLocation. A
            // repeated press of the same id overwrites its entry, which keeps one entry per id.
            const Touch t{e.id, at, at, at};
            if (it != active_.end()) {
                *it = t;
            } else {
                active_.push_back(t);
            }
            dispatcher.touchBegan(t);
            continue;
        }
        if (it == active_.end()) {
            continue;  // a move or end of a touch that never began here
        }
        it->previousLocation = it->location;
        it->location = at;
        // A copy, since the entry is erased before the end or cancel is dispatched; a handler then
        // finds the touch already gone from the list.
        const Touch t = *it;
        if (e.kind == InputKind::Move) {
            dispatcher.touchMoved(t);
            continue;
        }
        active_.erase(it);
        if (e.kind == InputKind::Up) {
            dispatcher.touchEnded(t);
        } else {
            dispatcher.touchCancelled(t);
        }
    }
}

}  // namespace engine
