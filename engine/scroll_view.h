#pragma once
// A view that shows part of a larger container and lets the player drag it along one axis.

#include "engine/events.h"
#include "engine/layer.h"

namespace engine {

enum class ScrollDirection : std::uint8_t { Horizontal, Vertical, Both };

/// A clipped window (view size) onto a container node. Dragging inside the view moves the container; the
/// content offset is the container's position. Its touch listener never claims exclusively and never swallows,
/// so listeners below still see the same touch.
class ScrollView : public Layer {
public:
    static Ref<ScrollView> create(Size viewSize, const Ref<Node>& container);
    [[nodiscard]] std::string_view kind() const override { return "ScrollView"; }

    [[nodiscard]] Node* container() const { return container_; }
    void setViewSize(Size s);
    [[nodiscard]] Size viewSize() const { return viewSize_; }
    void setDirection(ScrollDirection d) { direction_ = d; }
    [[nodiscard]] ScrollDirection direction() const { return direction_; }
    /// Without bounce the container stops exactly at its ends.
    void setBounceable(bool b) { bounceable_ = b; }
    [[nodiscard]] bool isBounceable() const { return bounceable_; }
    void setContentOffset(Vec2 offset);
    [[nodiscard]] Vec2 contentOffset() const;
    /// The smallest and largest offsets (container fully covering the view).
    [[nodiscard]] Vec2 minContainerOffset() const;
    [[nodiscard]] Vec2 maxContainerOffset() const;

    void onEnter() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const Transform& parentToWorld) override;

public:
    ScrollView() = default;  // use create(); public for makeRef

protected:

private:
    Node* container_ = nullptr;  // owned as a child
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Horizontal;
    bool bounceable_ = true;
};

}  // namespace engine
