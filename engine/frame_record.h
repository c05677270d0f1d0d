#pragma once
// One frame's drawing kept as the renderer calls that make it, so that a frame can be compared with the last
// one shown and handed to the real renderer only when it differs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/renderer.h"

namespace engine {

/// Collects a frame's renderer calls (quad batches with their picture and its version, clip steps, the clear
/// colour and the design area) instead of drawing them. Two records are the same when a renderer given either
/// would draw the same pixels, compared bit for bit. Holds plain picture pointers, never a reference: whoever
/// compares records must treat a freed picture as a change (its address may be reused).
class FrameRecord final : public Renderer {
public:
    enum class Step : std::uint8_t { Quads, Stencil, Content, EndClip };
    /// One call; a batch of quads refers to quads()[first, first + count).
    struct Call {
        Step step = Step::Quads;
        bool inverted = false;
        BlendFunc blend;
        const Texture* texture = nullptr;
        std::uint64_t version = 0;  // the picture's version when recorded (label pictures grow in place)
        float alphaThreshold = 0.0F;
        std::size_t first = 0;
        std::size_t count = 0;
        bool operator==(const Call&) const = default;
    };

    void beginFrame(const Rect& visibleDesign, Rgba clearColor) override;
    void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, std::size_t count) override;
    void beginStencil(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void endFrame() override {}
    void releaseTexture(Texture& /*texture*/) override {}
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }

    /// Hands every call recorded, in order, to `renderer`, between its beginFrame and endFrame.
    void replay(Renderer& renderer) const;
    /// True when both records hold the same calls with the same arguments, quad for quad and bit for bit.
    [[nodiscard]] bool sameAs(const FrameRecord& other) const;
    [[nodiscard]] std::size_t quadCount() const { return quads_.size(); }

    // The record as data, for passes that rewrite a frame before it is drawn (frame_cover).
    /// The part of the design plane the frame shows.
    [[nodiscard]] const Rect& visibleDesign() const { return visibleDesign_; }
    [[nodiscard]] Rgba& clearColor() { return clearColor_; }
    [[nodiscard]] std::vector<Call>& calls() { return calls_; }
    [[nodiscard]] std::vector<Quad>& quads() { return quads_; }

private:
    Rect visibleDesign_;
    Rgba clearColor_;
    std::vector<Call> calls_;
    std::vector<Quad> quads_;
};

}  // namespace engine
