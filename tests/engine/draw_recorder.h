#pragma once
// A renderer for tests that keeps every call it receives, in order, so a test can read what a node drew.

#include <string>
#include <vector>

#include "engine/renderer.h"

namespace enginetest {

/// One renderer call: a batch of quads, or a step of a stencil clip.
struct DrawCall {
    enum class Kind { Quads, Stencil, Content, End };
    Kind kind = Kind::Quads;
    const engine::Texture* texture = nullptr;
    engine::BlendFunc blend;
    std::vector<engine::Quad> quads;
    float threshold = 0.0F;
    bool inverted = false;
};

/// Records calls; frames and texture releases are ignored.
class DrawRecorder final : public engine::Renderer {
public:
    void beginFrame(const engine::Rect& /*visibleDesign*/, engine::Rgba /*clearColor*/) override {}
    void drawQuads(const engine::Texture* texture, engine::BlendFunc blend, const engine::Quad* quads,
                   std::size_t count) override {
        DrawCall c;
        c.texture = texture;
        c.blend = blend;
        c.quads.assign(quads, quads + count);
        calls.push_back(std::move(c));
    }
    void beginStencil(float alphaThreshold, bool inverted) override {
        DrawCall c;
        c.kind = DrawCall::Kind::Stencil;
        c.threshold = alphaThreshold;
        c.inverted = inverted;
        calls.push_back(std::move(c));
    }
    void beginClippedContent() override { mark(DrawCall::Kind::Content); }
    void endClip() override { mark(DrawCall::Kind::End); }
    void endFrame() override {}
    void releaseTexture(engine::Texture& /*texture*/) override {}
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }

    /// Every quad drawn, in order, with the texture it was drawn with.
    [[nodiscard]] std::vector<std::pair<const engine::Texture*, engine::Quad>> quads() const {
        std::vector<std::pair<const engine::Texture*, engine::Quad>> out;
        for (const DrawCall& c : calls) {
            for (const engine::Quad& q : c.quads) {
                out.emplace_back(c.texture, q);
            }
        }
        return out;
    }

    std::vector<DrawCall> calls;

private:
    void mark(DrawCall::Kind kind) {
        DrawCall c;
        c.kind = kind;
        calls.push_back(std::move(c));
    }
};

}  // namespace enginetest
