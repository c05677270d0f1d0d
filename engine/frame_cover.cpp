// Folding full-screen dimmers into what they dim, and leaving out what opaque quads cover.

#include "engine/frame_cover.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/texture.h"

namespace engine {

namespace {

using Call = FrameRecord::Call;
using Step = FrameRecord::Step;

/// An axis-aligned box in design units.
struct Box {
    float x0 = 0.0F;
    float y0 = 0.0F;
    float x1 = 0.0F;
    float y1 = 0.0F;
    [[nodiscard]] bool empty() const { return !(x0 < x1 && y0 < y1); }
    [[nodiscard]] float area() const { return empty() ? 0.0F : (x1 - x0) * (y1 - y0); }
    [[nodiscard]] bool contains(const Box& b) const { return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
};

/// The part of the design plane the frame shows.
Box visibleBox(const FrameRecord& frame) {
    const Rect& r = frame.visibleDesign();
    return Box{r.minX(), r.minY(), r.maxX(), r.maxY()};
}

Box intersect(const Box& a, const Box& b) {
    return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

/// True for a quad drawn as an unrotated rectangle whose texture runs along its sides (u along x, v along y).
bool unrotated(const Quad& q) {
    return q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.x != q.br.x &&
           q.bl.y != q.tl.y && q.bl.v == q.br.v && q.tl.v == q.tr.v && q.bl.u == q.tl.u && q.br.u == q.tr.u;
}

Box boxOf(const Quad& q) {
    return Box{std::min(q.bl.x, q.br.x), std::min(q.bl.y, q.tl.y), std::max(q.bl.x, q.br.x), std::max(q.bl.y, q.tl.y)};
}

/// The box around any quad's four corners.
Box boundsOf(const Quad& q) {
    return Box{std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}),
               std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y})};
}

bool sameColour(const Quad& q) {
    return q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color;
}

/// Blends whose result is linear in the source colour, so scaling every source scales the frame.
bool linearInSource(BlendFunc b) {
    const bool srcOk = b.src == BlendFactor::SrcAlpha || b.src == BlendFactor::One;
    const bool dstOk = b.dst == BlendFactor::OneMinusSrcAlpha || b.dst == BlendFactor::One;
    return srcOk && dstOk;
}

/// Blends under which a source of alpha 1 replaces the destination.
bool replacesWhenOpaque(BlendFunc b) {
    return (b.src == BlendFactor::SrcAlpha || b.src == BlendFactor::One) &&
           (b.dst == BlendFactor::OneMinusSrcAlpha || b.dst == BlendFactor::Zero);
}

std::uint8_t scaled(std::uint8_t c, int keep) {
    return static_cast<std::uint8_t>((c * keep + 127) / 255);
}

void dim(Rgba& c, int keep) {
    c.r = scaled(c.r, keep);
    c.g = scaled(c.g, keep);
    c.b = scaled(c.b, keep);
}

/// Where each quad stands in the frame: in a stencil pass, or inside a clip.
struct QuadPlace {
    std::size_t call = 0;
    bool stencil = false;
    bool clipped = false;
};

std::vector<QuadPlace> placesOf(const std::vector<Call>& calls, std::size_t quadCount) {
    std::vector<QuadPlace> places(quadCount);
    int depth = 0;
    bool stencil = false;
    for (std::size_t c = 0; c < calls.size(); ++c) {
        const Call& call = calls[c];
        switch (call.step) {
            case Step::Stencil:
                ++depth;
                stencil = true;
                break;
            case Step::Content:
                stencil = false;
                break;
            case Step::EndClip:
                depth = std::max(0, depth - 1);
                stencil = false;
                break;
            case Step::Quads:
                for (std::size_t i = call.first; i < call.first + call.count; ++i) {
                    places[i] = QuadPlace{c, stencil, depth > 0};
                }
                break;
        }
    }
    return places;
}

/// Folds each full-screen black dimmer into what is drawn before it; marks the dimmers left out.
void foldDimmers(FrameRecord& frame, const std::vector<QuadPlace>& places, std::vector<bool>& dropped) {
    std::vector<Quad>& quads = frame.quads();
    const std::vector<Call>& calls = frame.calls();
    const Box screen = visibleBox(frame);
    for (std::size_t d = 0; d < quads.size(); ++d) {
        const Quad& q = quads[d];
        const Call& call = calls[places[d].call];
        if (places[d].stencil || places[d].clipped || call.texture != nullptr || !(call.blend == BlendFunc{}) ||
            !sameColour(q) || q.bl.color.r != 0 || q.bl.color.g != 0 || q.bl.color.b != 0 || !unrotated(q) ||
            !boxOf(q).contains(screen)) {
            continue;
        }
        // Every quad before it must blend linearly in its colour for the fold to give the same pixels.
        bool foldable = true;
        for (std::size_t i = 0; i < d && foldable; ++i) {
            foldable = places[i].stencil || dropped[i] || linearInSource(calls[places[i].call].blend);
        }
        if (!foldable) {
            continue;
        }
        const int keep = 255 - q.bl.color.a;
        for (std::size_t i = 0; i < d; ++i) {
            if (places[i].stencil || dropped[i]) {
                continue;  // stencil quads draw no colour
            }
            for (Vertex* v : {&quads[i].bl, &quads[i].br, &quads[i].tl, &quads[i].tr}) {
                dim(v->color, keep);
            }
        }
        dim(frame.clearColor(), keep);
        dropped[d] = true;
    }
}

/// A later quad that hides what is under its box.
struct Cover {
    std::size_t quad = 0;
    Box box;
};

/// The box a quad surely paints over, or an empty one.
Box coveredBy(const Quad& q, const Call& call) {
    if (!unrotated(q) || !replacesWhenOpaque(call.blend) || !sameColour(q) || q.bl.color.a != 255) {
        return {};
    }
    if (call.texture == nullptr) {
        return boxOf(q);
    }
    const PixelBox& opaque = call.texture->opaqueArea();
    const auto w = static_cast<float>(call.texture->width());
    const auto h = static_cast<float>(call.texture->height());
    if (opaque.empty() || w <= 0.0F || h <= 0.0F) {
        return {};
    }
    // The opaque box in texture coordinates, then along the quad's sides into design units.
    const float u0 = static_cast<float>(opaque.x) / w;
    const float u1 = static_cast<float>(opaque.x + opaque.width) / w;
    const float v0 = static_cast<float>(opaque.y) / h;
    const float v1 = static_cast<float>(opaque.y + opaque.height) / h;
    const auto xAt = [&q](float u) { return q.bl.x + (u - q.bl.u) / (q.br.u - q.bl.u) * (q.br.x - q.bl.x); };
    const auto yAt = [&q](float v) { return q.bl.y + (v - q.bl.v) / (q.tl.v - q.bl.v) * (q.tl.y - q.bl.y); };
    if (q.br.u == q.bl.u || q.tl.v == q.bl.v) {
        return {};
    }
    const Box inTexture{std::min(xAt(u0), xAt(u1)), std::min(yAt(v0), yAt(v1)), std::max(xAt(u0), xAt(u1)),
                        std::max(yAt(v0), yAt(v1))};
    return intersect(inTexture, boxOf(q));
}

/// The largest covers of the frame, at most kMaxCovers, in drawing order.
constexpr std::size_t kMaxCovers = 16;
/// Covers smaller than this (design units squared) hide too little to look for.
constexpr float kMinCoverArea = 1024.0F;
/// A quad is cut around a cover only when that saves at least this much fill (design units squared); smaller
/// quads are left out when wholly covered but never cut.
constexpr float kMinCutArea = 4096.0F;

std::vector<Cover> coversOf(const std::vector<Call>& calls, const std::vector<Quad>& quads,
                            const std::vector<QuadPlace>& places, const std::vector<bool>& dropped) {
    std::vector<Cover> covers;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (places[i].stencil || places[i].clipped || dropped[i]) {
            continue;
        }
        const Box box = coveredBy(quads[i], calls[places[i].call]);
        if (box.area() >= kMinCoverArea) {
            covers.push_back(Cover{i, box});
        }
    }
    if (covers.size() > kMaxCovers) {
        std::nth_element(covers.begin(), covers.begin() + kMaxCovers, covers.end(),
                         [](const Cover& a, const Cover& b) { return a.box.area() > b.box.area(); });
        covers.resize(kMaxCovers);
        std::sort(covers.begin(), covers.end(), [](const Cover& a, const Cover& b) { return a.quad < b.quad; });
    }
    return covers;
}

/// The part [x0, x1] x [y0, y1] of an unrotated quad, with its texture coordinates carried along.
Quad partOf(const Quad& q, float x0, float y0, float x1, float y1) {
    const auto uAt = [&q](float x) { return q.bl.u + (x - q.bl.x) / (q.br.x - q.bl.x) * (q.br.u - q.bl.u); };
    const auto vAt = [&q](float y) { return q.bl.v + (y - q.bl.y) / (q.tl.y - q.bl.y) * (q.tl.v - q.bl.v); };
    const Rgba c = q.bl.color;
    return Quad{Vertex{x0, y0, uAt(x0), vAt(y0), c}, Vertex{x1, y0, uAt(x1), vAt(y0), c},
                Vertex{x0, y1, uAt(x0), vAt(y1), c}, Vertex{x1, y1, uAt(x1), vAt(y1), c}};
}

/// The bands of `q` (unrotated, one colour) around `cover`, leaving out those outside the screen.
std::vector<Quad> bandsAround(const Quad& q, const Box& cover, const Box& screen) {
    const Box b = boxOf(q);
    const Box hole = intersect(b, cover);
    std::vector<Quad> bands;
    const auto add = [&](float x0, float y0, float x1, float y1) {
        if (!intersect(Box{x0, y0, x1, y1}, screen).empty()) {
            bands.push_back(partOf(q, x0, y0, x1, y1));
        }
    };
    add(b.x0, b.y0, b.x1, hole.y0);        // below
    add(b.x0, hole.y1, b.x1, b.y1);        // above
    add(b.x0, hole.y0, hole.x0, hole.y1);  // left
    add(hole.x1, hole.y0, b.x1, hole.y1);  // right
    return bands;
}

}  // namespace

std::vector<const Texture*> coverFrame(FrameRecord& frame) {
    std::vector<Quad>& quads = frame.quads();
    std::vector<Call>& calls = frame.calls();
    std::vector<const Texture*> offScreen;
    if (quads.empty()) {
        return offScreen;
    }
    const std::vector<QuadPlace> places = placesOf(calls, quads.size());
    std::vector<bool> dropped(quads.size(), false);
    const Box screen = visibleBox(frame);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (!places[i].stencil && intersect(boundsOf(quads[i]), screen).empty()) {
            dropped[i] = true;
            const Texture* t = calls[places[i].call].texture;
            if (t != nullptr && (offScreen.empty() || offScreen.back() != t) &&
                std::find(offScreen.begin(), offScreen.end(), t) == offScreen.end()) {
                offScreen.push_back(t);
            }
        }
    }
    foldDimmers(frame, places, dropped);

    const std::vector<Cover> covers = coversOf(calls, quads, places, dropped);
    std::vector<std::pair<std::size_t, std::vector<Quad>>> cuts;  // quad index and its bands, in drawing order
    if (!covers.empty()) {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (places[i].stencil || dropped[i]) {
                continue;
            }
            const Box shown = intersect(boundsOf(quads[i]), screen);
            const Cover* largest = nullptr;
            float largestOverlap = 0.0F;
            for (const Cover& cover : covers) {
                if (cover.quad <= i) {
                    continue;  // only what is drawn later hides it
                }
                if (shown.empty() || cover.box.contains(shown)) {
                    dropped[i] = true;
                    break;
                }
                if (const float overlap = intersect(cover.box, shown).area(); overlap > largestOverlap) {
                    largestOverlap = overlap;
                    largest = &cover;
                }
            }
            const Quad& q = quads[i];
            if (!dropped[i] && largest != nullptr && unrotated(q) && sameColour(q) && largestOverlap >= kMinCutArea) {
                cuts.emplace_back(i, bandsAround(q, largest->box, screen));
            }
        }
    }
    if (cuts.empty() && std::none_of(dropped.begin(), dropped.end(), [](bool d) { return d; })) {
        return offScreen;
    }
    // Rebuild the batches with what is left; a batch left empty goes.
    std::vector<Quad> kept;
    kept.reserve(quads.size());
    std::vector<Call> rebuilt;
    rebuilt.reserve(calls.size());
    auto nextCut = cuts.begin();
    for (Call call : calls) {
        if (call.step != Step::Quads) {
            rebuilt.push_back(call);
            continue;
        }
        const std::size_t first = kept.size();
        for (std::size_t i = call.first; i < call.first + call.count; ++i) {
            if (nextCut != cuts.end() && nextCut->first == i) {
                kept.insert(kept.end(), nextCut->second.begin(), nextCut->second.end());
                ++nextCut;
            } else if (!dropped[i]) {
                kept.push_back(quads[i]);
            }
        }
        call.first = first;
        call.count = kept.size() - first;
        if (call.count > 0) {
            rebuilt.push_back(call);
        }
    }
    quads = std::move(kept);
    calls = std::move(rebuilt);
    return offScreen;
}

}  // namespace engine
