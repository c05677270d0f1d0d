#pragma once
// A node that draws its children only where its stencil node's picture is more opaque than a threshold.

#include "engine/node.h"

namespace engine {

/// Clipping through the stencil buffer: the stencil node is drawn into the stencil only where its alpha exceeds
/// the alpha threshold; the children are drawn only where the stencil is set. The stencil itself is not shown.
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

    void visit(RenderQueue& queue, const Transform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

public:
    ClippingNode() = default;  // use create(); public for makeRef

protected:

private:
    Ref<Node> stencil_;
    float alphaThreshold_ = 1.0F;
    bool inverted_ = false;
};

}  // namespace engine
