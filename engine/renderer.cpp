// The render queue that batches quads by texture and blend, the null renderer, and quad construction.

#include "engine/renderer.h"

namespace engine {

// Resets the running counts only; the last-frame draw and quad counts keep their values until
// endFrame().
void NullRenderer::beginFrame(const Rect& visibleDesign, Rgba /*clearColor*/) {
    visible_ = visibleDesign;
    drawCalls_ = 0;
    quads_ = 0;
    batchOpen_ = false;
}

void NullRenderer::drawQuads(const Texture* texture, BlendFunc blend, const Quad* /*quads*/, std::size_t count) {
    if (count == 0) {
        return;
    }
    // Textures A, A, B, A count as three draw calls. batchOpen_ is needed because a null texture
    // is valid and would otherwise match the initial batchTexture_.
    if (!batchOpen_ || texture != batchTexture_ || !(blend == batchBlend_)) {
        ++drawCalls_;
        batchOpen_ = true;
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    quads_ += count;
}

void NullRenderer::beginStencil(float /*alphaThreshold*/, bool /*inverted*/) {
    // A stencil change splits a batch, so the next quads count as a new draw call even with the
    // same texture and blend.
    batchOpen_ = false;
}

void NullRenderer::beginClippedContent() {
    batchOpen_ = false;
}

void NullRenderer::endClip() {
    batchOpen_ = false;
}

void NullRenderer::endFrame() {
    lastDrawCalls_ = drawCalls_;
    lastQuads_ = quads_;
    batchOpen_ = false;
}

void NullRenderer::releaseTexture(Texture& texture) {
    texture.rendererHandle = 0;
    texture.uploadedVersion = 0;
}

void RenderQueue::drawQuad(const Texture* texture, BlendFunc blend, const Quad& quad) {
    if (renderer_ == nullptr) {
        return;
    }
    // The flush must come before texture_ and blend_ are overwritten, because it draws the waiting
    // quads with them. The last run stays pending until a clip call or flush().
    if (!pending_.empty() && (texture != texture_ || !(blend == blend_))) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    pending_.push_back(quad);
}

void RenderQueue::flush() {
    if (renderer_ != nullptr && !pending_.empty()) {
        renderer_->drawQuads(texture_, blend_, pending_.data(), pending_.size());
    }
    // Cleared even when nothing was drawn, so no quad is sent twice.
    pending_.clear();
}

void RenderQueue::beginStencil(float alphaThreshold, bool inverted) {
    // Quads queued so far belong before the mask and must reach the renderer first.
    flush();
    if (renderer_ != nullptr) {
        renderer_->beginStencil(alphaThreshold, inverted);
    }
}

void RenderQueue::beginClippedContent() {
    // The quads still waiting are the mask itself, so they go out while the stencil is being
    // written.
    flush();
    if (renderer_ != nullptr) {
        renderer_->beginClippedContent();
    }
}

void RenderQueue::endClip() {
    // Sends the last clipped quads while the clip still holds.
    flush();
    if (renderer_ != nullptr) {
        renderer_->endClip();
    }
}

Quad makeQuad(const Transform& toWorld, Size size, const Rect& uv, Rgba color) {
    const float u0 = uv.minX();
    const float v0 = uv.minY();
    const float u1 = uv.maxX();
    const float v1 = uv.maxY();
    // Each corner is transformed on its own, so rotation and skew carry through. As v runs down
    // the picture while y runs up, the bottom corners take v1 and the top ones v0.
    const Vec2 bl = toWorld.apply(Vec2{0.0F, 0.0F});
    const Vec2 br = toWorld.apply(Vec2{size.width, 0.0F});
    const Vec2 tl = toWorld.apply(Vec2{0.0F, size.height});
    const Vec2 tr = toWorld.apply(Vec2{size.width, size.height});
    return Quad{Vertex{bl.x, bl.y, u0, v1, color}, Vertex{br.x, br.y, u1, v1, color}, Vertex{tl.x, tl.y, u0, v0, color},
                Vertex{tr.x, tr.y, u1, v0, color}};
}

}  // namespace engine
