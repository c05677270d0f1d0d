// Less fill under covers: full-screen dimmers folded into what they dim, covered quads left out or cut.

#include "engine/frame_cover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/opaque_area.h"
#include "engine/texture.h"

namespace {

using engine::BlendFunc;
using engine::FrameRecord;
using engine::PixelBox;
using engine::Quad;
using engine::Rect;
using engine::Rgba;
using engine::Size;
using engine::Texture;
using engine::Vertex;

/// An unrotated quad from (x0, y0) to (x1, y1) showing the whole texture, v running down.
Quad rect(float x0, float y0, float x1, float y1, Rgba c) {
    return Quad{Vertex{x0, y0, 0, 1, c}, Vertex{x1, y0, 1, 1, c}, Vertex{x0, y1, 0, 0, c}, Vertex{x1, y1, 1, 0, c}};
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kDim{0, 0, 0, 180};

/// RGBA pixels of `w` x `h`, alpha 255 inside the box and 0 outside it.
std::vector<std::uint8_t> withOpaqueBox(int w, int h, PixelBox box) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4U, 200);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool in = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            px[static_cast<std::size_t>(y * w + x) * 4U + 3U] = in ? 255 : 0;
        }
    }
    return px;
}

struct OpaqueCase {
    std::string name;
    int width;
    int height;
    PixelBox opaque;
    PixelBox expected;
};

/// Names the case in test output.
void PrintTo(const OpaqueCase& c, std::ostream* os) {
    *os << c.name;
}

class OpaqueAreaTest : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(OpaqueAreaTest, TheBoxIsTheOpaqueMiddleOnePixelIn) {
    const OpaqueCase& c = GetParam();
    const std::vector<std::uint8_t> px = withOpaqueBox(c.width, c.height, c.opaque);
    EXPECT_EQ(engine::findOpaqueArea(px.data(), c.width, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, OpaqueAreaTest,
                         ::testing::Values(OpaqueCase{"all_opaque", 64, 48, {0, 0, 64, 48}, {1, 1, 62, 46}},
                                           OpaqueCase{"transparent_border", 100, 80, {10, 6, 70, 60}, {11, 7, 68, 58}},
                                           OpaqueCase{"middle_transparent", 64, 64, {0, 0, 20, 64}, {}},
                                           OpaqueCase{"too_small_to_matter", 16, 16, {0, 0, 16, 16}, {}},
                                           OpaqueCase{"nothing_opaque", 64, 64, {0, 0, 0, 0}, {}}),
                         [](const ::testing::TestParamInfo<OpaqueCase>& p) { return p.param.name; });

TEST(OpaqueAreaRoundTest, ARoundedPanelGivesABoxInsideItsCorners) {
    // A 200 x 100 panel with corners cut by a radius of 20: the box must hold no transparent pixel.
    const int w = 200;
    const int h = 100;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4U, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = std::max({0, 20 - x, x - (w - 21)});
            const int dy = std::max({0, 20 - y, y - (h - 21)});
            if (dx * dx + dy * dy > 400) {
                px[static_cast<std::size_t>(y * w + x) * 4U + 3U] = 0;
            }
        }
    }
    const PixelBox box = engine::findOpaqueArea(px.data(), w, h);
    ASSERT_FALSE(box.empty());
    EXPECT_GT(box.width * box.height, w * h / 2);
    for (int y = box.y - 1; y < box.y + box.height + 1; ++y) {
        for (int x = box.x - 1; x < box.x + box.width + 1; ++x) {
            ASSERT_EQ(px[static_cast<std::size_t>(y * w + x) * 4U + 3U], 255) << x << "," << y;
        }
    }
}

class FrameCoverTest : public ::testing::Test {
protected:
    void draw(const Texture* t, const Quad& q, BlendFunc blend = {}) { frame.drawQuads(t, blend, &q, 1); }
    [[nodiscard]] std::vector<Quad> quads() { return frame.quads(); }

    FrameRecord frame;
    Texture picture{"picture.png", 64, 64, {}, false};
};

TEST_F(FrameCoverTest, AFullScreenDimmerIsFoldedIntoWhatItCoversAndTheClearColour) {
    frame.beginFrame(Rect{{0, 0}, {1024, 768}}, Rgba{100, 200, 255, 255});
    draw(&picture, rect(10, 10, 50, 50, Rgba{255, 128, 0, 200}));
    draw(nullptr, rect(-1024, -768, 2048, 1536, kDim));  // scaled by 3 about the middle
    draw(&picture, rect(60, 60, 90, 90, kWhite));
    coverFrame(frame);
    ASSERT_EQ(frame.quads().size(), 2U);
    // Each colour keeps (255 - 180) / 255 of itself, rounded; alpha is untouched.
    EXPECT_EQ(frame.quads()[0].tr.color, (Rgba{75, 38, 0, 200}));
    EXPECT_EQ(frame.clearColor(), (Rgba{29, 59, 75, 255}));
    EXPECT_EQ(frame.quads()[1].bl.color, kWhite);  // drawn above the dimmer: as it was
}

TEST_F(FrameCoverTest, ADimmerThatLeavesPartOfTheScreenOrIsNotBlackIsDrawn) {
    frame.beginFrame(Rect{{0, 0}, {1024, 768}}, Rgba{0, 0, 0, 255});
    draw(&picture, rect(10, 10, 50, 50, kWhite));
    draw(nullptr, rect(0, 0, 1000, 768, kDim));
    draw(nullptr, rect(0, 0, 1024, 768, Rgba{10, 0, 0, 180}));
    coverFrame(frame);
    EXPECT_EQ(frame.quads().size(), 3U);
    EXPECT_EQ(frame.quads()[0].bl.color, kWhite);
}

TEST_F(FrameCoverTest, AQuadWhollyUnderALaterOpaqueOneIsLeftOutAndOneAboveItStays) {
    frame.beginFrame(Rect{{0, 0}, {1024, 768}}, Rgba{0, 0, 0, 255});
    draw(&picture, rect(100, 100, 150, 150, kWhite));      // under the panel
    draw(nullptr, rect(50, 50, 400, 400, kWhite));         // an opaque solid panel
    draw(&picture, rect(110, 110, 160, 160, kWhite));      // drawn on it
    draw(&picture, rect(2000, 2000, 2050, 2050, kWhite));  // off the screen: nothing shows of it either
    coverFrame(frame);
    ASSERT_EQ(frame.quads().size(), 2U);
    EXPECT_EQ(frame.quads()[0].bl.x, 50.0F);
    EXPECT_EQ(frame.quads()[1].bl.x, 110.0F);
}

TEST_F(FrameCoverTest, ACoverThatIsNotFullyOpaqueHidesNothing) {
    frame.beginFrame(Rect{{0, 0}, {1024, 768}}, Rgba{0, 0, 0, 255});
    draw(&picture, rect(100, 100, 150, 150, kWhite));
    draw(nullptr, rect(50, 50, 400, 400, Rgba{255, 255, 255, 254}));
    draw(nullptr, rect(50, 50, 400, 400, kWhite), BlendFunc{engine::BlendFactor::One, engine::BlendFactor::One});
    coverFrame(frame);
    EXPECT_EQ(frame.quads().size(), 3U);
}

TEST_F(FrameCoverTest, ABackgroundPartlyUnderAnOpaquePictureIsCutToTheBandsAroundIt) {
    Texture panel("panel.png", 100, 100, {}, false);
    panel.setOpaqueArea(PixelBox{10, 20, 80, 60});  // texels 10..90 across, 20..80 down
    frame.beginFrame(Rect{{0, 0}, {1000, 800}}, Rgba{0, 0, 0, 255});
    draw(&picture, rect(0, 0, 1000, 800, kWhite));   // the background, u = x / 1000, v = 1 - y / 800
    draw(&panel, rect(100, 100, 600, 600, kWhite));  // 5 design units a texel
    coverFrame(frame);
    const std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 5U);  // four bands, then the panel
    // The hole is the panel's opaque box: x 150..550; y from 600 - 20 * 5 = 500 down to 600 - 80 * 5 = 200.
    float area = 0.0F;
    for (std::size_t i = 0; i < 4; ++i) {
        const Quad& b = q[i];
        area += (b.br.x - b.bl.x) * (b.tl.y - b.bl.y);
        for (const Vertex& v : {b.bl, b.br, b.tl, b.tr}) {
            EXPECT_FLOAT_EQ(v.u, v.x / 1000.0F);
            EXPECT_FLOAT_EQ(v.v, 1.0F - v.y / 800.0F);
            EXPECT_FALSE(v.x > 150.0F && v.x < 550.0F && v.y > 200.0F && v.y < 500.0F);
        }
    }
    EXPECT_FLOAT_EQ(area, 1000.0F * 800.0F - 400.0F * 300.0F);
    EXPECT_EQ(frame.calls().size(), 2U);
}

TEST_F(FrameCoverTest, StencilQuadsStayAndClippedQuadsCoverNothing) {
    frame.beginFrame(Rect{{0, 0}, {1024, 768}}, Rgba{0, 0, 0, 255});
    frame.beginStencil(0.5F, false);
    draw(&picture, rect(100, 100, 150, 150, kWhite));  // marks the stencil
    frame.beginClippedContent();
    draw(&picture, rect(200, 200, 250, 250, kWhite));
    draw(nullptr, rect(0, 0, 1024, 768, kWhite));  // clipped: may show only in part
    frame.endClip();
    draw(nullptr, rect(0, 0, 1024, 768, kWhite));  // covers everything before it
    coverFrame(frame);
    ASSERT_EQ(frame.quads().size(), 2U);
    EXPECT_EQ(frame.quads()[0].bl.x, 100.0F);  // the stencil quad
    EXPECT_EQ(frame.calls().size(), 5U);       // stencil, its quads, content, end, the cover
}

}  // namespace
