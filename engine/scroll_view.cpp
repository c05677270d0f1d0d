// Scroll views: dragging the container inside the view, the glide after release, and clipping to the view.

#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

namespace {

// Touch callbacks move the container at once and add up the movement, while update() turns that
// movement into a speed and, after release, carries the container on with it. Both paths pass
// through limited(), which keeps the offset in range, and place(), which remembers where the view
// put the container. An offset that differs from the remembered one tells the glide that something
// else moved the container. Drawing is separate: visit() wraps the children in a stencil clip
// unless the view covers the screen.
constexpr float kSpeedLeftAfterOneSecond = 0.03F;  // the glide's friction
constexpr float kStopSpeed = 10.0F;                // units per second below which the glide ends
constexpr float kMaxSpeed = 4000.0F;               // a flick never glides faster than this
constexpr float kSmoothing = 0.5F;                 // weight of the newest frame in the finger's speed

// Keeps the direction and shortens the length: (3000, 4000) is 5000 long, so a limit of 4000
// scales it to (2400, 3200). A zero vector never reaches the division.
Vec2 clampLength(Vec2 v, float maxLength) {
    const float len = v.length();
    return len > maxLength ? v * (maxLength / len) : v;
}

}  // namespace

Ref<ScrollView> ScrollView::create(Size viewSize, const Ref<Node>& container) {
    auto view = makeRef<ScrollView>();
    view->init();
    view->setViewSize(viewSize);
    Ref<Node> content = container ? container : Ref<Node>(Layer::create());
    view->addChild(content, 0);
    view->container_ = content.get();
    // Starts equal to the container's position, so it does not look moved by someone else.
    view->placedOffset_ = content->position();
    return view;
}

void ScrollView::setViewSize(Size s) {
    // The view size drives clipping, the touch test and the offset range; the node's content size
    // is kept equal to it.
    viewSize_ = s;
    setContentSize(s);
}

void ScrollView::setContentOffset(Vec2 offset) {
    place(offset);
    gliding_ = false;
    // Without this, a drag in progress could still glide on release with speed gathered before the
    // jump.
    velocity_ = {};
}

Vec2 ScrollView::contentOffset() const {
    return container_->position();
}

// The container's box relative to its position tells how far it reaches on each side of the offset.
Vec2 ScrollView::maxContainerOffset() const {
    const Rect box = container_->boundingBox();
    // For a box that starts 50 units left of the container's position, lead.x is -50 and the
    // largest offset is 50, which puts the box's left edge at the view's 0.
    const Vec2 lead = box.origin - container_->position();
    return {-lead.x, -lead.y};
}

Vec2 ScrollView::minContainerOffset() const {
    const Rect box = container_->boundingBox();
    const Vec2 lead = box.origin - container_->position();
    const Vec2 hi = maxContainerOffset();
    // With a view 300 wide, a box 1000 wide and no lead, the range is -700 to 0. A box only 200
    // wide would give 100, so the minimum is held at the maximum and the container cannot be
    // dragged on that axis.
    return {std::min(hi.x, viewSize_.width - box.size.width - lead.x),
            std::min(hi.y, viewSize_.height - box.size.height - lead.y)};
}

Vec2 ScrollView::limited(Vec2 offset, Vec2 delta) const {
    if (direction_ == ScrollDirection::Horizontal) {
        delta.y = 0.0F;
    } else if (direction_ == ScrollDirection::Vertical) {
        delta.x = 0.0F;
    }
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const Vec2 wanted = offset + delta;
    // The current offset widens the range, which also keeps each lower bound at or below its upper
    // one. In a range of -700 to 0 with the offset set to 40 by code, a delta of 10 stays at 40,
    // while -10 gives 30.
    return {std::clamp(wanted.x, std::min(lo.x, offset.x), std::max(hi.x, offset.x)),
            std::clamp(wanted.y, std::min(lo.y, offset.y), std::max(hi.y, offset.y))};
}

void ScrollView::place(Vec2 offset) {
    container_->setPosition(offset);
    placedOffset_ = offset;
}

bool ScrollView::insideView(Vec2 worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return p.x >= 0.0F && p.y >= 0.0F && p.x <= viewSize_.width && p.y <= viewSize_.height;
}

void ScrollView::onEnter() {
    Layer::onEnter();
    listener_ = TouchListener::create();
    listener_->swallowTouches = false;
    listener_->onBegan = [this](const Touch& t) {
        // One touch drags at a time; a second finger is refused until the first ends or is
        // cancelled.
        if (touchId_ != -1 || !isVisible() || !insideView(t.location)) {
            return false;
        }
        touchId_ = t.id;
        lastTouch_ = t.location;
        frameDrag_ = {};
        // Touching down stops a running glide, and its speed must not leak into the new drag.
        velocity_ = {};
        gliding_ = false;
        return true;
    };
    listener_->onMoved = [this](const Touch& t) {
        if (t.id != touchId_) {
            return;
        }
        // Both points are converted to the view's own units, so in a view scaled by 2 a finger
        // moving 20 world units drags the container by 10.
        const Vec2 delta = convertToNodeSpace(t.location) - convertToNodeSpace(lastTouch_);
        lastTouch_ = t.location;
        const Vec2 before = contentOffset();
        const Vec2 after = limited(before, delta);
        place(after);
        // Only the movement actually applied counts, so pushing against an end builds up no speed.
        frameDrag_ += after - before;
    };
    listener_->onEnded = [this](const Touch& t) {
        if (t.id != touchId_) {
            return;
        }
        touchId_ = -1;
        // The speed comes from the last update(). A finger held still halves it each frame, so 800
        // falls to 6.25 after seven frames and the release starts no glide.
        gliding_ = velocity_.length() > kStopSpeed;
    };
    listener_->onCancelled = [this](const Touch& t) {
        if (t.id != touchId_) {
            return;
        }
        touchId_ = -1;
        velocity_ = {};
        gliding_ = false;
    };
    Director::instance().events().addListener(listener_, this);
    scheduleUpdate();
}

void ScrollView::onExit() {
    Layer::onExit();
    listener_ = nullptr;
    // A touch or glide cut off by leaving must not block or move the view when it enters again.
    touchId_ = -1;
    velocity_ = {};
    gliding_ = false;
}

void ScrollView::update(float dt) {
    // The drag speed below divides by dt.
    if (dt <= 0.0F) {
        return;
    }
    if (touchId_ != -1) {
        // While dragging, follow the finger's speed so a flick can glide on after release.
        velocity_ = clampLength(velocity_ * (1.0F - kSmoothing) + frameDrag_ * (kSmoothing / dt), kMaxSpeed);
        frameDrag_ = {};
        return;
    }
    if (!gliding_) {
        return;
    }
    // An exact comparison is enough, because place() stores the same value it gives the container.
    if (contentOffset() != placedOffset_) {
        gliding_ = false;  // code or an action moved the container: it wins
        velocity_ = {};
        return;
    }
    const Vec2 before = contentOffset();
    const Vec2 step = velocity_ * dt;
    const Vec2 after = limited(before, step);
    place(after);
    const Vec2 wanted = before + step;
    // Each axis is tested alone, so a glide that meets an end sideways can go on vertically.
    if (after.x != wanted.x) {
        velocity_.x = 0.0F;  // reached an end
    }
    if (after.y != wanted.y) {
        velocity_.y = 0.0F;
    }
    // The power makes friction independent of the frame rate: two steps of half a second each
    // leave about 17 percent, together the same 3 percent as one full second.
    velocity_ = velocity_ * std::pow(kSpeedLeftAfterOneSecond, dt);
    if (velocity_.length() < kStopSpeed) {
        gliding_ = false;
        velocity_ = {};
    }
}

void ScrollView::visit(RenderQueue& queue, const Transform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    const Transform toWorld = parentToWorld * nodeToParentTransform();
    const Rect view = toWorld.apply(Rect{{0.0F, 0.0F}, viewSize_});
    const Size screen = Director::instance().winSize();
    // The bounding box of a rotated view can cover the screen while its corners leave parts bare,
    // so the shortcut needs an unrotated view.
    const bool axisAligned = toWorld.b == 0.0F && toWorld.c == 0.0F;
    if (axisAligned && view.minX() <= 0.0F && view.minY() <= 0.0F && view.maxX() >= screen.width &&
        view.maxY() >= screen.height) {
        Node::visit(queue, parentToWorld);  // the view covers the whole screen: nothing to clip
        return;
    }
    queue.beginStencil(0.0F, false);
    // This quad only marks the view's area in the stencil; the children drawn after
    // beginClippedContent() are limited to it.
    queue.drawQuad(nullptr, BlendFunc{}, makeQuad(toWorld, viewSize_, Rect{{0.0F, 0.0F}, {1.0F, 1.0F}}, Rgba{}));
    queue.beginClippedContent();
    Node::visit(queue, parentToWorld);
    queue.endClip();
}

}  // namespace engine
