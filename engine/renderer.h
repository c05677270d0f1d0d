#pragma once
// The drawing interface: nodes emit textured quads into a render queue; a backend (GLES2 on devices, null in
// tests) turns them into draw calls. No graphics API type appears here.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/texture.h"
#include "engine/types.h"

namespace engine {

/// One corner of a quad: position in design units (world space), texture coordinate (0..1, v down), colour.
struct Vertex {
    float x = 0.0F;
    float y = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    Rgba color;
};

/// Four corners: bottom left, bottom right, top left, top right.
struct Quad {
    Vertex bl;
    Vertex br;
    Vertex tl;
    Vertex tr;
};

/// A backend that draws. Quads arrive in drawing order; the backend may batch consecutive quads that share a
/// texture and blend function. A null texture means a solid colour quad.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// `visibleDesign` is the part of the design plane mapped onto the whole window (View::visibleDesignRect).
    virtual void beginFrame(const Rect& visibleDesign, Rgba clearColor) = 0;
    virtual void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, std::size_t count) = 0;
    /// Clipping: quads between beginStencil and beginClippedContent write the stencil where their texture alpha
    /// exceeds `alphaThreshold` (and are not shown); quads until endClip are drawn only inside (or, inverted,
    /// outside) it. Clips nest.
    virtual void beginStencil(float alphaThreshold, bool inverted) = 0;
    virtual void beginClippedContent() = 0;
    virtual void endClip() = 0;
    virtual void endFrame() = 0;
    /// A texture is going away; free its backend resources.
    virtual void releaseTexture(Texture& texture) = 0;
    /// Uploads about `maxBytes` more of a picture ahead of its first draw, between frames (a backend that keeps
    /// pictures on the GPU), so a large one is spread over a few frames; returns the bytes uploaded now, 0 when
    /// there is nothing (more) to upload. The picture is complete once its uploadedVersion is its version. By
    /// default nothing is uploaded ahead.
    virtual std::size_t uploadAhead(Texture& /*texture*/, std::size_t /*maxBytes*/) { return 0; }
    /// Draw calls issued in the last finished frame.
    [[nodiscard]] virtual int drawCallsLastFrame() const = 0;
    /// True when what was drawn last is no longer on the surface (its size changed, its buffers were lost), so
    /// the next frame must be drawn even if it is the same; cleared by the next beginFrame. False by default.
    [[nodiscard]] virtual bool needsRedraw() const { return false; }
    /// The largest picture side, in pixels, this renderer can hold; larger pictures are refused when loaded.
    /// Renderers without a device limit keep a fixed one that every current device offers.
    [[nodiscard]] virtual int maxTextureSide() const { return kFixedMaxTextureSide; }
    static constexpr int kFixedMaxTextureSide = 4096;
};

/// Renders nothing but counts what a batching backend would issue (tests, headless runner, benchmarks).
class NullRenderer final : public Renderer {
public:
    void beginFrame(const Rect& visibleDesign, Rgba clearColor) override;
    void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, std::size_t count) override;
    void beginStencil(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void endFrame() override;
    void releaseTexture(Texture& texture) override;
    [[nodiscard]] int drawCallsLastFrame() const override { return lastDrawCalls_; }
    [[nodiscard]] std::size_t quadsLastFrame() const { return lastQuads_; }
    /// The design rectangle the last frame showed across the window.
    [[nodiscard]] Rect visibleDesignLastFrame() const { return visible_; }

private:
    const Texture* batchTexture_ = nullptr;
    BlendFunc batchBlend_;
    bool batchOpen_ = false;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    std::size_t quads_ = 0;
    std::size_t lastQuads_ = 0;
    Rect visible_;
};

/// What a node visit hands to: collects quads and forwards them to the renderer (which may be null).
class RenderQueue {
public:
    explicit RenderQueue(Renderer* renderer) : renderer_(renderer) {}
    void drawQuad(const Texture* texture, BlendFunc blend, const Quad& quad);
    void beginStencil(float alphaThreshold, bool inverted);
    void beginClippedContent();
    void endClip();
    void flush();
    [[nodiscard]] Renderer* renderer() const { return renderer_; }

private:
    Renderer* renderer_;
    const Texture* texture_ = nullptr;
    BlendFunc blend_;
    std::vector<Quad> pending_;
};

/// Builds the quad of a rectangle of `size` (design units) through `toWorld`, with texture rectangle `uv`
/// (u0, v0, u1, v1 as origin.x, origin.y, maxX, maxY) and colour.
Quad makeQuad(const Transform& toWorld, Size size, const Rect& uv, Rgba color);

}  // namespace engine
