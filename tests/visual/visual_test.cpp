// Pixels of test scenes drawn by the GLES2 renderer in a real window under Xvfb and Mesa.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/visual/fixtures.h"
#include "tests/visual/process_runner.h"
#include "tests/visual/x_display.h"

namespace visual {
namespace {

/// What the test host drew: the saved frame and the draw calls of that frame.
struct Rendered {
    Image image;
    int drawCalls = -1;
    int quads = -1;
    std::string frame;  // the view's size in pixels, "WxH"
};

/// A pixel expected at a window position (y down).
struct PixelCase {
    const char* what;
    int x;
    int y;
    int r;
    int g;
    int b;
    int tolerance;
};

class VisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        display_ = testDisplay(why);
        if (!display_) {
            GTEST_SKIP() << why;
        }
        writeTestPictures(assets_.path());
    }

    Rendered render(const std::string& scene, int width = 1024, int height = 768, int frames = 5) {
        const std::string out = (assets_.path() / (scene + ".png")).string();
        const ProcessResult run = runProcess({VISUAL_HOST_PATH, scene, out, assets_.path().string(),
                                              std::to_string(width), std::to_string(height), std::to_string(frames)},
                                             hostEnvironment(*display_));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Rendered r;
        if (auto image = readPng(out)) {
            r.image = std::move(*image);
        }
        // The host's last line: "draw_calls=N quads=M frame=WxH".
        if (const std::size_t at = run.out.rfind("draw_calls="); at != std::string::npos) {
            std::istringstream line(run.out.substr(at));
            std::string calls;
            std::string quads;
            line >> calls >> quads >> r.frame;
            r.drawCalls = std::stoi(calls.substr(calls.find('=') + 1));
            r.quads = std::stoi(quads.substr(quads.find('=') + 1));
            r.frame = r.frame.substr(r.frame.find('=') + 1);
        }
        return r;
    }

    static void expectPixels(const Image& image, const std::vector<PixelCase>& cases) {
        for (const PixelCase& c : cases) {
            const Image::Pixel p = image.at(c.x, c.y);
            EXPECT_NEAR(p.r, c.r, c.tolerance) << c.what << " at (" << c.x << ", " << c.y << ")";
            EXPECT_NEAR(p.g, c.g, c.tolerance) << c.what << " at (" << c.x << ", " << c.y << ")";
            EXPECT_NEAR(p.b, c.b, c.tolerance) << c.what << " at (" << c.x << ", " << c.y << ")";
        }
    }

    std::optional<std::string> display_;
    TempDir assets_;
};

TEST_F(VisualTest, SpritesAppearWhereAndHowTheSceneSays) {
    const Rendered r = render("sprites");
    ASSERT_EQ(r.image.width, 1024);
    ASSERT_EQ(r.image.height, 768);
    // Design (x, y) up is window (x, 768 - y) down. The 80 x 40 picture at (300, 400), turned 90 degrees
    // clockwise, stands 40 wide and 80 tall: its left (red) half on top, its right (blue) half below.
    expectPixels(r.image, {
                              {"background", 20, 20, 30, 60, 90, 1},
                              {"rotated sprite, red half above the centre", 300, 356, 255, 0, 0, 2},
                              {"rotated sprite, red half near its end", 300, 333, 255, 0, 0, 2},
                              {"rotated sprite, blue half below the centre", 300, 380, 0, 0, 255, 2},
                              {"rotated sprite, blue half near its end", 300, 403, 0, 0, 255, 2},
                              {"beside the rotated sprite (it is only 40 wide now)", 328, 368, 30, 60, 90, 1},
                              {"beyond the rotated sprite's top end", 300, 322, 30, 60, 90, 1},
                              // White at opacity 128 over the background: 255 * 128/255 + bg * 127/255.
                              {"half-transparent sprite", 600, 568, 143, 158, 173, 3},
                              {"tinted sprite", 700, 568, 255, 128, 0, 2},
                              {"sprite scaled 2x, inside", 835, 168, 255, 255, 0, 2},
                              {"sprite scaled 2x, outside", 845, 168, 30, 60, 90, 1},
                              {"bottom-left anchored sprite", 105, 663, 255, 0, 255, 2},
                              {"left of the anchored sprite", 95, 663, 30, 60, 90, 1},
                              {"above the anchored sprite", 105, 624, 30, 60, 90, 1},
                          });
}

TEST_F(VisualTest, ExactFitStretchesTheDesignAreaOntoTheWindow) {
    // Half the design size: everything at half scale. A wide window: x kept, y halved.
    const Rendered half = render("sprites", 512, 384);
    ASSERT_EQ(half.image.width, 512);
    ASSERT_EQ(half.image.height, 384);
    expectPixels(half.image, {
                                 {"red half", 150, 176, 255, 0, 0, 3},
                                 {"blue half", 150, 192, 0, 0, 255, 3},
                                 {"beside", 164, 184, 30, 60, 90, 2},
                             });
    const Rendered wide = render("sprites", 1024, 384);
    ASSERT_EQ(wide.image.width, 1024);
    ASSERT_EQ(wide.image.height, 384);
    // The 80 x 80 yellow square at design (800, 600) becomes 80 x 40 pixels centred on (800, 84).
    expectPixels(wide.image, {
                                 {"square, inside horizontally", 835, 84, 255, 255, 0, 3},
                                 {"square, past its side", 845, 84, 30, 60, 90, 2},
                                 {"square, inside vertically", 800, 101, 255, 255, 0, 3},
                                 {"square, past its bottom", 800, 109, 30, 60, 90, 2},
                             });
}

TEST_F(VisualTest, AfterTheWindowIsResizedTheViewAndTheDrawingFollowIt) {
    const Rendered r = render("sprites-resized", 1024, 768, 8);
    ASSERT_EQ(r.image.width, 512);
    ASSERT_EQ(r.image.height, 384);
    EXPECT_EQ(r.frame, "512x384");
    expectPixels(r.image, {
                              {"red half", 150, 176, 255, 0, 0, 3},
                              {"blue half", 150, 192, 0, 0, 255, 3},
                              {"beside", 164, 184, 30, 60, 90, 2},
                              {"yellow square", 400, 84, 255, 255, 0, 3},
                          });
}

TEST_F(VisualTest, AWindowResizedToAnotherShapeShowsTheSceneUnstretchedAndCentred) {
    // 1024 x 768 narrowed to 512 x 768: the picture at half size fills the width, 192 pixels from the top; the
    // 80 x 80 yellow square at design (800, 600) is 40 x 40 pixels centred on (400, 768 - 192 - 300) = (400, 276).
    const Rendered r = render("sprites-narrowed", 1024, 768, 8);
    ASSERT_EQ(r.image.width, 512);
    ASSERT_EQ(r.image.height, 768);
    EXPECT_EQ(r.frame, "512x768");
    expectPixels(r.image, {
                              {"square, inside horizontally", 417, 276, 255, 255, 0, 3},
                              {"square, past its side", 423, 276, 30, 60, 90, 2},
                              {"square, inside vertically", 400, 293, 255, 255, 0, 3},
                              {"square, past its bottom", 400, 299, 30, 60, 90, 2},
                              {"red half", 150, 368, 255, 0, 0, 3},
                              {"blue half", 150, 384, 0, 0, 255, 3},
                          });
}

TEST_F(VisualTest, ClippingShowsContentOnlyWhereTheStencilIsOpaque) {
    const Rendered r = render("clipping");
    ASSERT_EQ(r.image.width, 1024);
    constexpr int kGreen[3] = {0, 255, 0};
    auto green = [&](const char* what, int x, int y) {
        return PixelCase{what, x, y, kGreen[0], kGreen[1], kGreen[2], 2};
    };
    auto black = [](const char* what, int x, int y) { return PixelCase{what, x, y, 0, 0, 0, 2}; };
    expectPixels(r.image, {
                              // Disc of radius 28 at (512, 384) over a 100 x 100 green square.
                              green("clip centre", 512, 384),
                              green("inside the disc", 532, 384),
                              black("outside the disc, inside the square", 547, 384),
                              black("square's corner, cut away", 536, 408),
                              // The stencil picture (a red disc) is never shown itself.
                              PixelCase{"content inside a large stencil", 200, 384, 255, 255, 255, 2},
                              black("stencil area without content", 215, 384),
                              // Inverted: the square shows only outside the disc.
                              black("inverted clip centre", 800, 384),
                              green("inverted clip, outside the disc", 840, 384),
                              black("inverted clip, outside the content", 860, 384),
                              // Nested: disc at (512, 600) and a square from x 512 to 552; both must pass.
                              green("nested, inside both", 522, 168),
                              green("nested, inside both, lower", 522, 183),
                              black("nested, inside the disc only", 502, 168),
                              black("nested, inside the square only", 552 - 6, 168 - 16),
                              // A clip after the nested one works as the first did.
                              green("clip after nesting, centre", 512, 618),
                              black("clip after nesting, outside the disc", 547, 618),
                              // Drawing after all clips ended is not clipped.
                              PixelCase{"unclipped sprite after the clips", 100, 668, 255, 0, 0, 2},
                          });
}

TEST_F(VisualTest, LabelIsDrawnWithItsOutline) {
    if (!writeTestFont(assets_.path())) {
        GTEST_SKIP() << "no TrueType font found to draw a label with";
    }
    const Rendered r = render("label");
    ASSERT_EQ(r.image.width, 1024);
    auto isRed = [](Image::Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto isWhite = [](Image::Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    auto isBlack = [](Image::Pixel p) { return p.r < 10 && p.g < 10 && p.b < 10; };
    int red = 0;
    int white = 0;
    int whiteTouchingBlack = 0;
    for (int y = 250; y < 520; ++y) {
        for (int x = 380; x < 650; ++x) {
            const Image::Pixel p = r.image.at(x, y);
            red += isRed(p) ? 1 : 0;
            if (isWhite(p)) {
                ++white;
                // The outline lies between the fill and the background: no fill pixel touches the background.
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        whiteTouchingBlack += isBlack(r.image.at(x + dx, y + dy)) ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(white, 500) << "the letter's fill";
    EXPECT_GT(red, 300) << "the outline";
    EXPECT_EQ(whiteTouchingBlack, 0);
    // Along the middle row, coming from the left, the outline comes before the fill.
    int firstRed = -1;
    int firstWhite = -1;
    for (int x = 380; x < 650 && firstWhite < 0; ++x) {
        const Image::Pixel p = r.image.at(x, 384);
        if (firstRed < 0 && isRed(p)) {
            firstRed = x;
        }
        if (isWhite(p)) {
            firstWhite = x;
        }
    }
    EXPECT_GE(firstRed, 0);
    EXPECT_GT(firstWhite, firstRed);
}

TEST_F(VisualTest, QuadsSharingTextureAndBlendGoOutInOneDrawCall) {
    const Rendered r = render("batching");
    // Layer 1, two hundred sprites of one picture 1, ten alternating pictures 10, one additive sprite 1.
    EXPECT_EQ(r.drawCalls, 13);
    EXPECT_EQ(r.quads, 212);
    expectPixels(r.image, {
                              {"first of the batched sprites", 20, 268, 255, 255, 255, 2},
                              {"last of the batched sprites", 780, 88, 255, 255, 255, 2},
                              {"alternating: the two-colour picture", 50, 568, 255, 0, 0, 2},
                              {"alternating: white", 150, 568, 255, 255, 255, 2},
                          });
}

TEST_F(VisualTest, TexturePixelsChangedAfterUploadAreUploadedAgain) {
    const Rendered before = render("texture-update", 1024, 768, 2);
    expectPixels(before.image, {{"picture as first uploaded", 512, 384, 255, 0, 0, 2}});
    const Rendered after = render("texture-update", 1024, 768, 5);
    expectPixels(after.image, {{"picture after its pixels changed", 512, 384, 0, 0, 255, 2}});
}

}  // namespace
}  // namespace visual
