// Clipping nodes: stencil, clipped children and the CPU test of what shows.

#include "engine/clipping_node.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {

namespace {

/// Whether a sprite in `node`'s subtree covers `worldPoint` with alpha above `threshold` (1: any pixel).
bool covers(const Node& node, const Transform& toWorld, Vec2 worldPoint, float threshold) {
    // A hidden node hides its whole subtree, so nothing below it can cover the point.
    if (!node.isVisible()) {
        return false;
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite != nullptr && sprite->texture()) {
        const Size s = sprite->contentSize();
        const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
        if (std::fabs(det) < 1e-12F) {
            return false;  // scaled to nothing: covers no point (and neither do its children)
        }
        // Bounds are tested in the sprite's own space, so rotation and scale need no special case.
        const Vec2 local = toWorld.inverse().apply(worldPoint);
        // Left and bottom edges count, right and top do not: a sprite 100 wide covers x from 0 up
        // to but not including 100.
        if (s.width > 0.0F && s.height > 0.0F && local.x >= 0.0F && local.y >= 0.0F && local.x < s.width &&
            local.y < s.height) {
            if (threshold >= 1.0F) {
                return true;
            }
            const Rect& r = sprite->textureRect();
            // Scales from content size to texture pixels, flipping y because rows count from the
            // top: with a 100x50 region at (10, 20) drawn at its own size, local (30, 10) reads
            // pixel (40, 60).
            const auto px = static_cast<int>(std::floor(r.minX() + local.x * r.size.width / s.width));
            const auto py = static_cast<int>(std::floor(r.minY() + (s.height - local.y) * r.size.height / s.height));
            // At threshold 0.5 an alpha of 128 passes (0.502) and 127 does not (0.498).
            if (static_cast<float>(sprite->texture()->alphaAt(px, py)) / 255.0F > threshold) {
                return true;
            }
        }
    }
    // A sprite that misses does not end the search, as children may reach outside its bounds.
    return std::any_of(node.children().begin(), node.children().end(), [&](const Ref<Node>& child) {
        return covers(*child, toWorld * child->nodeToParentTransform(), worldPoint, threshold);
    });
}

}  // namespace

Ref<ClippingNode> ClippingNode::create(const Ref<Node>& stencil) {
    auto node = makeRef<ClippingNode>();
    node->setStencil(stencil);
    return node;
}

bool ClippingNode::ownsStencilLife() const {
    // A stencil with a parent is left to that parent for enter and exit.
    return stencil_ && stencil_->parent() == nullptr;
}

void ClippingNode::setStencil(const Ref<Node>& stencil) {
    if (stencil == stencil_) {
        return;
    }
    // Ownership is asked twice: for the old stencil before the swap and for the new one after it.
    if (isRunning() && ownsStencilLife() && stencil_->isRunning()) {
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (isRunning() && ownsStencilLife() && !stencil_->isRunning()) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLife() && !stencil_->isRunning()) {
        stencil_->onEnter();
    }
}

void ClippingNode::onExit() {
    // The stencil leaves before this node does, the reverse of onEnter.
    if (ownsStencilLife() && stencil_->isRunning()) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::visit(RenderQueue& queue, const Transform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    if (!stencil_) {
        Node::visit(queue, parentToWorld);
        return;
    }
    // The stencil is no child, so it needs this node's full transform; Node::visit takes the
    // parent's, like this method.
    const Transform toWorld = parentToWorld * nodeToParentTransform();
    // The three queue calls must keep this order; the early returns come before the first, so no
    // clip is left open.
    queue.beginStencil(alphaThreshold_, inverted_);
    stencil_->visit(queue, toWorld);
    queue.beginClippedContent();
    Node::visit(queue, parentToWorld);
    queue.endClip();
}

bool ClippingNode::shows(Vec2 worldPoint) const {
    if (!stencil_) {
        return true;
    }
    const Transform stencilToWorld = nodeToWorldTransform() * stencil_->nodeToParentTransform();
    const bool inside = covers(*stencil_, stencilToWorld, worldPoint, alphaThreshold_);
    // Inversion swaps the answer: with inverted_ set, a covered point gives false and an uncovered
    // one true.
    return inside != inverted_;
}

}  // namespace engine
