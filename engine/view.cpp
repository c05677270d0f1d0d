// The window stand-in: frame and design sizes, the exact-fit mapping and the queue of raw input events.

#include "engine/view.h"

namespace engine {

Ref<View> View::create(const std::string& name, Size frameSizePixels) {
    return makeRef<View>(name, frameSizePixels);
}

View::View(std::string name, Size frame) : name_(std::move(name)), frame_(frame) {}

void View::setFrameSize(Size pixels) {
    frame_ = pixels;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    design_ = {width, height};
}

namespace {
Size effectiveDesign(Size design, Size frame) {
    return design.width > 0 && design.height > 0 ? design : frame;
}
}  // namespace

Vec2 View::windowToDesign(Vec2 pixelsYDown) const {
    const Size d = effectiveDesign(design_, frame_);
    if (frame_.width <= 0 || frame_.height <= 0) {
        return pixelsYDown;
    }
    const double x = static_cast<double>(pixelsYDown.x) * d.width / frame_.width;
    const double y = (static_cast<double>(frame_.height) - pixelsYDown.y) * d.height / frame_.height;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 View::designToWindow(Vec2 design) const {
    const Size d = effectiveDesign(design_, frame_);
    if (d.width <= 0 || d.height <= 0) {
        return design;
    }
    const double px = static_cast<double>(design.x) * frame_.width / d.width;
    const double py = static_cast<double>(frame_.height) - static_cast<double>(design.y) * frame_.height / d.height;
    return {static_cast<float>(px), static_cast<float>(py)};
}

void View::touchDown(int id, float px, float py) {
    queue_.push_back({InputKind::Down, id, {px, py}, KeyCode::Other});
}

void View::touchMove(int id, float px, float py) {
    queue_.push_back({InputKind::Move, id, {px, py}, KeyCode::Other});
}

void View::touchUp(int id, float px, float py) {
    queue_.push_back({InputKind::Up, id, {px, py}, KeyCode::Other});
}

void View::touchCancel(int id, float px, float py) {
    queue_.push_back({InputKind::Cancel, id, {px, py}, KeyCode::Other});
}

void View::keyReleased(KeyCode key) {
    queue_.push_back({InputKind::Key, 0, {}, key});
}

void View::touchAtDesignPoint(TouchPhase phase, int id, Vec2 design) {
    static constexpr InputKind kKinds[] = {InputKind::Down, InputKind::Move, InputKind::Up, InputKind::Cancel};
    queue_.push_back({kKinds[static_cast<int>(phase)], id, design, KeyCode::Other, true});
}

void View::deliverInput(EventDispatcher& dispatcher) {
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) {
        if (e.kind == InputKind::Key) {
            dispatcher.keyReleased(e.key);
            continue;
        }
        const Vec2 at = e.inDesign ? e.pixels : windowToDesign(e.pixels);
        auto it = active_.begin();
        while (it != active_.end() && it->id != e.id) {
            ++it;
        }
        if (e.kind == InputKind::Down) {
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
