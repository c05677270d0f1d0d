// Recording, comparing and replaying one frame's renderer calls.

#include "engine/frame_record.h"

#include <cstring>

namespace engine {

// Starts the record over: the previous frame's calls and quads go, so batch offsets count from
// zero again.
void FrameRecord::beginFrame(const Rect& visibleDesign, Rgba clearColor) {
    visibleDesign_ = visibleDesign;
    clearColor_ = clearColor;
    calls_.clear();
    quads_.clear();
}

void FrameRecord::drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, std::size_t count) {
    // Empty batches never enter the record, so replay can take the address of a batch's first quad
    // without checking the range.
    if (count == 0 || quads == nullptr) {
        return;
    }
    Call call;
    call.blend = blend;
    call.texture = texture;
    // A picture changed in place keeps its address; the version copied here lets sameAs tell the
    // two frames apart.
    call.version = texture != nullptr ? texture->version() : 0;
    // Taken before the append: with 10 quads held, a batch of 4 becomes [10, 14). An index stays
    // right when the vector reallocates, where a pointer would not.
    call.first = quads_.size();
    call.count = count;
    calls_.push_back(call);
    quads_.insert(quads_.end(), quads, quads + count);
}

void FrameRecord::beginStencil(float alphaThreshold, bool inverted) {
    Call call;
    call.step = Step::Stencil;
    call.alphaThreshold = alphaThreshold;
    call.inverted = inverted;
    calls_.push_back(call);
}

void FrameRecord::beginClippedContent() {
    Call call;
    call.step = Step::Content;
    calls_.push_back(call);
}

void FrameRecord::endClip() {
    Call call;
    call.step = Step::EndClip;
    calls_.push_back(call);
}

void FrameRecord::replay(Renderer& renderer) const {
    renderer.beginFrame(visibleDesign_, clearColor_);
    for (const Call& call : calls_) {
        switch (call.step) {
            case Step::Quads:
                renderer.drawQuads(call.texture, call.blend, &quads_[call.first], call.count);
                break;
            case Step::Stencil:
                renderer.beginStencil(call.alphaThreshold, call.inverted);
                break;
            case Step::Content:
                renderer.beginClippedContent();
                break;
            case Step::EndClip:
                renderer.endClip();
                break;
        }
    }
    renderer.endFrame();
}

bool FrameRecord::sameAs(const FrameRecord& other) const {
    // Quads are plain floats and bytes with no padding (the GL backend relies on it too), so the bytes compare.
    static_assert(sizeof(Quad) == 4 * (4 * sizeof(float) + sizeof(Rgba)), "Quad must have no padding");
    // The sizes are compared before the bytes, so memcmp stays inside both arrays. Bitwise
    // comparison is strict: 0.0 and -0.0 count as different, which at worst reports a change that
    // cannot be seen.
    return visibleDesign_ == other.visibleDesign_ && clearColor_ == other.clearColor_ && calls_ == other.calls_ &&
           quads_.size() == other.quads_.size() &&
           (quads_.empty() || std::memcmp(quads_.data(), other.quads_.data(), quads_.size() * sizeof(Quad)) == 0);
}

}  // namespace engine
