// Every object picture's edge stands out from each surface the game draws it on, at the 3:1 that the web's
// accessibility guidelines ask of graphics: the card face, the match board's faded card over every backdrop
// colour, and its place in its level's find scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "asset_names.h"
#include "engine/picture_scales.h"
#include "engine/types.h"
#include "games/FindLayout.h"
#include "outline_contrast.h"
#include "pack_pictures.h"
#include "shell/backdrop_palette.h"

namespace content {
namespace {

constexpr double kRequired = 3.0;
constexpr double kFaded = 150.0 / 255.0;  // the match board's cards, and the pictures on them
constexpr int kObjectSide = 150;          // object pictures, in pixels

std::string objectName(int level, int object) {
    return "Level_" + std::to_string(level) + "_Obj_" + std::to_string(object) + ".png";
}

Colour colourAt(const Picture& p, int x, int y) {
    const int cx = std::clamp(x, 0, p.width - 1);
    const int cy = std::clamp(y, 0, p.height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(cy) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(cx)) * 4;
    return {static_cast<double>(p.rgba[i]), static_cast<double>(p.rgba[i + 1]), static_cast<double>(p.rgba[i + 2])};
}

double alphaAt(const Picture& p, int x, int y) {
    return p.alpha(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1)) / 255.0;
}

Colour toColour(engine::Rgb c) {
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

/// The card under an object picture, which is centred on it; the card drawn at `opacity` over `backdrop`.
Surface card(const Picture& face, double opacity, Colour backdrop) {
    const int offset = (face.width - kObjectSide) / 2;
    return [&face, opacity, backdrop, offset](int x, int y) {
        const int cx = x + offset;
        const int cy = y + offset;
        return blend(colourAt(face, cx, cy), backdrop, opacity * alphaAt(face, cx, cy));
    };
}

/// The level scene under an object hidden at `pose` on a landscape tablet. The scene is centred on the design
/// area; design y runs up, picture rows down. A pose at x 0 is the middle of the object's left side (an object
/// sticking in from the left edge). The clothes that the game turns are measured on their upright footprint.
Surface scenePlace(const Picture& scene, double unitsPerPixel, findlayout::ObjectPose pose) {
    const bool fromLeftEdge = pose.x == 0.0F;
    return [&scene, unitsPerPixel, pose, fromLeftEdge](int x, int y) {
        const double half = kObjectSide / 2.0;
        const double across = fromLeftEdge ? x + 0.5 : x + 0.5 - half;
        const double designX = pose.x + across * pose.scale;
        const double designY = pose.y - (y + 0.5 - half) * pose.scale;
        const double sceneX = scene.width / 2.0 + (designX - 512.0) / unitsPerPixel;
        const double sceneY = scene.height / 2.0 - (designY - 384.0) / unitsPerPixel;
        return colourAt(scene, static_cast<int>(std::floor(sceneX)), static_cast<int>(std::floor(sceneY)));
    };
}

/// Checks one surface per object, given by `surfaceOf`, with the picture drawn at `opacity`.
template <typename SurfaceOf>
void expectEveryPictureReads(const std::string& where, double opacity, SurfaceOf surfaceOf) {
    int failing = 0;
    for (int level = 1; level <= findlayout::kLevelCount; ++level) {
        for (int object = 1; object <= findlayout::kObjectsPerLevel; ++object) {
            const std::string name = objectName(level, object);
            const Picture& picture = packPicture(name);
            ASSERT_TRUE(picture.ok()) << name << ": " << picture.error;
            ASSERT_EQ(picture.width, kObjectSide) << name;
            const OutlineContrast found = measureOutline(picture, surfaceOf(level, object), opacity, kRequired);
            ASSERT_GT(found.outlinePixels, 0) << name << " has no visible shape";
            if (found.below > 0) {
                ++failing;
                ADD_FAILURE() << name << " " << where << ": " << found.below << " of " << found.outlinePixels
                              << " outline pixels under 3:1 (lowest " << found.worst << ")";
            }
        }
    }
    std::cout << "pictures whose edge fades " << where << ": " << failing << " of 156\n";
}

TEST(PictureContrast, EveryObjectPictureStandsOutOnTheCardFace) {
    const Picture& face = packPicture("FlashCard_1.png");
    ASSERT_TRUE(face.ok()) << face.error;
    expectEveryPictureReads("on the card face", 1.0, [&face](int, int) { return card(face, 1.0, {0, 0, 0}); });
}

TEST(PictureContrast, EveryObjectPictureStandsOutOnAFadedCardOverEveryBackdrop) {
    const Picture& face = packPicture("FlashCard_1.png");
    ASSERT_TRUE(face.ok()) << face.error;
    for (const engine::Rgb backdrop : backdrop::kPalette) {
        const std::string where = "on a faded card over (" + std::to_string(backdrop.r) + ", " +
                                  std::to_string(backdrop.g) + ", " + std::to_string(backdrop.b) + ")";
        expectEveryPictureReads(where, kFaded,
                                [&face, backdrop](int, int) { return card(face, kFaded, toColour(backdrop)); });
    }
}

TEST(PictureContrast, EveryObjectPictureStandsOutOnItsPlaceInTheFindScene) {
    expectEveryPictureReads("in its find scene", 1.0, [](int level, int object) {
        const std::string name = "Level_BG_" + std::to_string(level) + ".jpg";
        const Picture& scene = packPicture(name);
        EXPECT_TRUE(scene.ok()) << name << ": " << scene.error;
        const std::vector<findlayout::ObjectPose> poses = findlayout::landscapePoses(level, 0.0F);
        return scenePlace(scene, packPictureScales().unitsPerPixel(name),
                          poses.at(static_cast<std::size_t>(object - 1)));
    });
}

// --- The measure itself, on small pictures made here ---------------------------------------------------------

enum class Edge { None, DarkLine, DarkLineAndHalo };

/// A 60 x 60 picture of a disc of `fill`, with the pipeline's 3-pixel dark line and 2-pixel white halo round it
/// as asked.
Picture disc(Colour fill, Edge edge) {
    constexpr int kSide = 60;
    constexpr double kRadius = 20.0;
    Picture p;
    p.width = kSide;
    p.height = kSide;
    p.rgba.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
            Colour c{};
            if (d <= kRadius) {
                c = fill;
            } else if (edge != Edge::None && d <= kRadius + 3.0) {
                c = {0x12, 0x0C, 0x1C};
            } else if (edge == Edge::DarkLineAndHalo && d <= kRadius + 5.0) {
                c = {255, 255, 255};
            } else {
                continue;
            }
            const std::size_t i = (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4;
            p.rgba[i] = static_cast<unsigned char>(c.r);
            p.rgba[i + 1] = static_cast<unsigned char>(c.g);
            p.rgba[i + 2] = static_cast<unsigned char>(c.b);
            p.rgba[i + 3] = 255;
        }
    }
    return p;
}

struct EdgeCase {
    const char* what;
    Colour fill;
    Edge edge;
    Colour surface;
    double opacity;
    bool reads;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.what;
}

class OutlineContrastTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(OutlineContrastTest, TellsAnEdgeThatReadsFromOneThatFades) {
    const EdgeCase& c = GetParam();
    const Colour surface = c.surface;
    const OutlineContrast found = measureOutline(
        disc(c.fill, c.edge), [surface](int, int) { return surface; }, c.opacity, kRequired);
    EXPECT_GT(found.outlinePixels, 100) << c.what;
    EXPECT_EQ(found.below == 0, c.reads) << c.what << ": lowest " << found.worst;
}

constexpr Colour kCream{255, 253, 246};
constexpr Colour kPale{236, 236, 240};
constexpr Colour kNight{40, 36, 70};
// The cream card at opacity 150 over the darkest backdrop colour.
constexpr Colour kFadedOnBlue{kFaded * 255 + (1 - kFaded) * 0, kFaded * 253 + (1 - kFaded) * 133,
                              kFaded * 246 + (1 - kFaded) * 193};

INSTANTIATE_TEST_SUITE_P(
    Edges, OutlineContrastTest,
    ::testing::Values(
        EdgeCase{"a pale picture without an outline on the card", kPale, Edge::None, kCream, 1.0, false},
        EdgeCase{"a pale picture without an outline on a faded card", kPale, Edge::None, kFadedOnBlue, kFaded, false},
        EdgeCase{"a dark picture without an outline on a dark seat", kNight, Edge::None, kNight, 1.0, false},
        EdgeCase{"a dark picture with a dark line alone on a dark seat", kNight, Edge::DarkLine, kNight, 1.0, false},
        EdgeCase{"a dark line alone on the card", kPale, Edge::DarkLine, kCream, 1.0, true},
        EdgeCase{"line and halo on the card", kPale, Edge::DarkLineAndHalo, kCream, 1.0, true},
        EdgeCase{"line and halo on a faded card", kPale, Edge::DarkLineAndHalo, kFadedOnBlue, kFaded, true},
        EdgeCase{"line and halo on a dark seat", kNight, Edge::DarkLineAndHalo, kNight, 1.0, true}));

TEST(ContrastRatio, FollowsTheGuidelinesFormula) {
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);  // the familiar #767676 on white
}

}  // namespace
}  // namespace content
