#pragma once
// A view that shows part of a larger container and lets the player drag it along one axis.

#include "engine/events.h"
#include "engine/layer.h"

namespace engine {

enum class ScrollDirection : std::uint8_t { Horizontal, Vertical, Both };

/// A clipped window (view size) onto a container node. Dragging inside the view moves the container; the
/// content offset is the container's position. Its touch listener claims touches that begin inside the view but
/// never swallows them, so listeners below still see the same touch (began, moves and end).
///
/// Dragging moves the container along the scroll direction only and never past its ends (the container always
/// covers the view). After release the container glides on with the finger's speed, slowing down, and stops at
/// an end; it stops gliding as soon as anything else moves the container (code or an action). Offsets set by
/// code are taken as they are.
class ScrollView : public Layer {
public:
    static Ref<ScrollView> create(Size viewSize, const Ref<Node>& container);
    [[nodiscard]] std::string_view kind() const override { return "ScrollView"; }

    [[nodiscard]] Node* container() const { return container_; }
    void setViewSize(Size s);
    [[nodiscard]] Size viewSize() const { return viewSize_; }
    void setDirection(ScrollDirection d) { direction_ = d; }
    [[nodiscard]] ScrollDirection direction() const { return direction_; }
    /// Without bounce the container stops exactly at its ends. Dragging never goes past the ends in either
    /// setting; this engine has no spring-back, so the flag is only recorded.
    void setBounceable(bool b) { bounceable_ = b; }
    [[nodiscard]] bool isBounceable() const { return bounceable_; }
    /// Places the container (and stops any glide).
    void setContentOffset(Vec2 offset);
    [[nodiscard]] Vec2 contentOffset() const;
    /// The smallest and largest offsets (container fully covering the view).
    [[nodiscard]] Vec2 minContainerOffset() const;
    [[nodiscard]] Vec2 maxContainerOffset() const;
    /// True while the container glides after a release.
    [[nodiscard]] bool isGliding() const { return gliding_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const Transform& parentToWorld) override;

    ScrollView() = default;  // use create(); public for makeRef

private:
    [[nodiscard]] bool insideView(Vec2 worldPoint) const;
    /// Offset + delta along the allowed axes, kept between the ends (never pushed further out if already out).
    [[nodiscard]] Vec2 limited(Vec2 offset, Vec2 delta) const;
    void place(Vec2 offset);

    Node* container_ = nullptr;  // owned as a child
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Horizontal;
    bool bounceable_ = true;
    Ref<TouchListener> listener_;
    int touchId_ = -1;  // the touch that drags, or -1
    Vec2 lastTouch_;    // world point of the dragging touch at its last event
    Vec2 frameDrag_;    // movement applied by the finger since the last update
    Vec2 velocity_;     // units per second, for the glide
    bool gliding_ = false;
    Vec2 placedOffset_;  // where this view last put the container
};

}  // namespace engine
