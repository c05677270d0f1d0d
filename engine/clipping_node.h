#pragma once
// A node that draws its children only where its stencil node's picture is more opaque than a threshold.

#include "engine/node.h"

namespace engine {

/// Clipping through the stencil buffer: the stencil node is drawn into the stencil only where its alpha exceeds
/// the alpha threshold; the children are drawn only where the stencil is set. The stencil itself is not shown.
///
/// The stencil is not a child: it is placed in the clipping node's own coordinates. It may at the same time be a
/// child of another node (a card's cut-out drawn normally and used as the stencil of its sibling); a stencil
/// without a parent of its own enters and leaves the running scene with the clipping node.
class ClippingNode : public Node {
public:
    static Ref<ClippingNode> create(const Ref<Node>& stencil);
    [[nodiscard]] std::string_view kind() const override { return "ClippingNode"; }

    [[nodiscard]] Node* stencil() const { return stencil_.get(); }
    void setStencil(const Ref<Node>& stencil);
    /// 0..1; 1 means no alpha test.
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    [[nodiscard]] float alphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    [[nodiscard]] bool inverted() const { return inverted_; }

    /// Whether content drawn at `worldPoint` would show: the stencil's sprites (the stencil and its descendants)
    /// cover the point with an alpha above the threshold (any covering pixel when the threshold is 1), or the
    /// opposite when inverted. Without a stencil everything shows. Uses the pictures' pixels, no renderer.
    [[nodiscard]] bool shows(Vec2 worldPoint) const;

    void visit(RenderQueue& queue, const Transform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

    ClippingNode() = default;  // use create(); public for makeRef

private:
    /// True when the stencil has no parent of its own, so its life follows this node's.
    [[nodiscard]] bool ownsStencilLife() const;

    Ref<Node> stencil_;
    float alphaThreshold_ = 1.0F;
    bool inverted_ = false;
};

}  // namespace engine
