// Picture sizes fit the screen layouts that place them: cards on their grids, buttons in their corners,
// the popups' contents on their panels, the map's ropes between its signs, backgrounds on phone windows,
// the find game's objects on the tablet screen.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_names.h"
#include "engine/picture_scales.h"
#include "games/FindLayout.h"
#include "pack_pictures.h"

namespace content {
namespace {

/// Sizes in design units, as the game draws the picture.
double width(const std::string& name) {
    return packPicture(name).width * static_cast<double>(packPictureScales().unitsPerPixel(name));
}
double height(const std::string& name) {
    return packPicture(name).height * static_cast<double>(packPictureScales().unitsPerPixel(name));
}

TEST(CardLayout, ObjectPicturesFitInsideTheCardWithAMargin) {
    for (int level = 1; level <= 13; ++level) {
        for (int object = 1; object <= 12; ++object) {
            const std::string name = "Level_" + std::to_string(level) + "_Obj_" + std::to_string(object) + ".png";
            ASSERT_TRUE(packPicture(name).ok()) << name;
            EXPECT_LE(width(name), width("FlashCard_1.png") - 20) << name;
            EXPECT_LE(height(name), height("FlashCard_1.png") - 20) << name;
        }
    }
}

TEST(CardLayout, FaceBackAndPlaceAgree) {
    EXPECT_EQ(width("FlashCard_1.png"), width("FlashCard_2.png"));
    EXPECT_EQ(height("FlashCard_1.png"), height("FlashCard_2.png"));
    EXPECT_GT(width("FlashCardPlace.png"), width("FlashCard_1.png")) << "the place frames the card";
    EXPECT_GT(height("FlashCardPlace.png"), height("FlashCard_1.png"));
}

// Card pitch of each board and the scale it draws cards at: neighbours must not overlap.
struct Grid {
    const char* board;
    double pitch;
    double scale;
};

TEST(CardLayout, CardsFitEveryBoardsGrid) {
    for (const Grid& grid : {Grid{"match board", 200, 0.85}, Grid{"odd-one-out grid", 300, 1.3},
                             Grid{"group tray", 150, 0.7}, Grid{"pair row", 240, 1.0}}) {
        EXPECT_LT(width("FlashCard_1.png") * grid.scale, grid.pitch) << grid.board;
    }
    EXPECT_LT(height("FlashCard_1.png") * 0.85, 200.0) << "match board rows";
}

TEST(CardLayout, JigsawHalvesAreComplementary) {
    const Picture& face = packPicture("FlashCard_1.png");
    const Picture& left = packPicture("FlashCardCut_1.png");
    const Picture& right = packPicture("FlashCardCut_2.png");
    ASSERT_TRUE(face.ok() && left.ok() && right.ok());
    ASSERT_EQ(left.width * 2, face.width) << "the left piece is half the card wide";
    ASSERT_EQ(left.height, face.height);
    ASSERT_EQ(right.height, face.height);
    ASSERT_GT(right.width, face.width / 2);
    ASSERT_LE(right.width, face.width);
    const int rightOrigin = face.width - right.width;  // the right piece is anchored on the card's right edge
    int overlaps = 0;
    int gaps = 0;
    for (int y = 0; y < face.height; ++y) {
        for (int x = 0; x < face.width; ++x) {
            const int a = x < left.width ? left.alpha(x, y) : 0;
            const int b = x >= rightOrigin ? right.alpha(x - rightOrigin, y) : 0;
            if (a > 200 && b > 200) {
                ++overlaps;
            }
            if (face.alpha(x, y) > 250 && a < 50 && b < 50) {
                ++gaps;
            }
        }
    }
    EXPECT_EQ(overlaps, 0) << "pixels covered by both pieces";
    EXPECT_EQ(gaps, 0) << "card pixels covered by neither piece";
}

TEST(ButtonLayout, CornerButtonsStayOnScreen) {
    // Centres in the landscape design area (1024 x 768) before any phone shift.
    struct Corner {
        const char* name;
        double x, y;
    };
    for (const Corner& c :
         {Corner{"Button_Home.png", 55, 708}, Corner{"Button_RePlay.png", 55, 60}, Corner{"Button_Hint.png", 969, 708},
          Corner{"Button_Next.png", 969, 60}, Corner{"Button_Settings.png", 969, 713}}) {
        EXPECT_GE(c.x - width(c.name) / 2, 0.0) << c.name;
        EXPECT_LE(c.x + width(c.name) / 2, 1024.0) << c.name;
        EXPECT_GE(c.y - height(c.name) / 2, 0.0) << c.name;
        EXPECT_LE(c.y + height(c.name) / 2, 768.0) << c.name;
    }
}

TEST(PopupLayout, ChooserPicturesFitTheirSlotsInBothOrientations) {
    // Choice centres are 300 apart in rows 250 apart; in portrait the outer ones stand at x 84 and 684 of 768.
    for (int g = 1; g <= 5; ++g) {
        const std::string name = "SubLevel_" + std::to_string(g) + ".png";
        EXPECT_LT(width(name), 300.0) << name;
        EXPECT_LT(height(name), 250.0) << name;
        EXPECT_GE(84.0 - width(name) / 2, 0.0) << name << " leaves the portrait screen";
        EXPECT_LE(684.0 + width(name) / 2, 768.0) << name;
    }
    // The close button sits on the panel's right edge and must stay on the landscape screen.
    EXPECT_LE(512.0 + width("SubLevel_Popup.png") / 2 + width("Button_Close.png") / 2, 1024.0);
    // Panel spans the choices' rows (centres 55 above and 195 below the panel centre).
    EXPECT_GE(height("SubLevel_Popup.png") / 2, 195.0 + height("SubLevel_1.png") / 2 - 20.0);
}

TEST(PopupLayout, ChooserPanelHoldsItsFivePictures) {
    // Landscape places: the panel is centred at (512, 384), the choices at these centres. The panel's cream
    // lies inside its rim: 26 in from the sides, 24 from the top and 32 from the bottom of the picture.
    struct Place {
        double x;
        double y;
    };
    constexpr double kSideRim = 26.0;
    constexpr double kTopRim = 24.0;
    constexpr double kBottomRim = 32.0;
    const double halfW = width("SubLevel_Popup.png") / 2;
    const double halfH = height("SubLevel_Popup.png") / 2;
    const std::vector<Place> places{{212, 439}, {512, 439}, {812, 439}, {362, 189}, {662, 189}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string name = "SubLevel_" + std::to_string(i + 1) + ".png";
        EXPECT_GE(places[i].x - width(name) / 2, 512.0 - halfW + kSideRim) << name << " sticks out on the left";
        EXPECT_LE(places[i].x + width(name) / 2, 512.0 + halfW - kSideRim) << name << " sticks out on the right";
        EXPECT_GE(places[i].y - height(name) / 2, 384.0 - halfH + kBottomRim) << name << " sticks out at the bottom";
        EXPECT_LE(places[i].y + height(name) / 2, 384.0 + halfH - kTopRim) << name << " sticks out at the top";
    }
}

// Every object the find game hides lies wholly on a landscape tablet's 1024 x 768 screen, so none is cut at an
// edge. A place at x 0 is the middle of the object's left side (it sticks in from the left edge of wider
// screens); every other place is the object's centre. The turned clothes are checked upright.
TEST(FindSceneLayout, EveryHiddenObjectLiesWhollyOnTheTabletScreen) {
    for (int level = 1; level <= findlayout::kLevelCount; ++level) {
        const std::vector<findlayout::ObjectPose> poses = findlayout::landscapePoses(level, 0.0F);
        ASSERT_EQ(poses.size(), static_cast<std::size_t>(findlayout::kObjectsPerLevel)) << "level " << level;
        constexpr double kSlack = 0.001;  // the places are floats
        for (std::size_t j = 0; j < poses.size(); ++j) {
            const std::string name = "Level_" + std::to_string(level) + "_Obj_" + std::to_string(j + 1) + ".png";
            const findlayout::ObjectPose& pose = poses[j];
            const double w = width(name) * pose.scale;
            const double h = height(name) * pose.scale;
            const double left = pose.x == 0.0F ? 0.0 : pose.x - w / 2;
            EXPECT_GE(left, -kSlack) << name << " is cut at the left edge";
            EXPECT_LE(left + w, 1024.0 + kSlack) << name << " is cut at the right edge";
            EXPECT_GE(pose.y - h / 2, -kSlack) << name << " is cut at the bottom";
            EXPECT_LE(pose.y + h / 2, 768.0 + kSlack) << name << " is cut at the top";
        }
    }
}

TEST(PopupLayout, ParentalGatePanelHoldsDigitsAndQuestion) {
    const double left = 512 - width("ParentalControl.png") / 2;
    const double right = 512 + width("ParentalControl.png") / 2;
    const double bottom = 384 - height("ParentalControl.png") / 2;
    const double top = 384 + height("ParentalControl.png") / 2;
    const double bw = width("ParentalControlBtn.png");
    const double bh = height("ParentalControlBtn.png");
    EXPECT_LE(bw, 161.79) << "neighbouring digit buttons overlap";
    EXPECT_LE(bh, 146.43) << "the two rows overlap";
    for (const double x : {189.44, 351.23, 513.02, 674.81, 836.6}) {
        EXPECT_GE(x - bw / 2, left);
        EXPECT_LE(x + bw / 2, right);
    }
    EXPECT_GE(121.86 - bh / 2, bottom);
    EXPECT_LE(694.0, top) << "close button row above the panel";

    // The longest question, "40 + 40 = 80" at 120 px from x = 217, stays on the panel.
    std::ifstream in(assetPath("NumberFont.ttf"), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo font{};
    ASSERT_NE(stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0)), 0);
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, 120.0F);
    double advance = 0.0;
    for (const char c : std::string("40 + 40 = 80")) {
        int glyphAdvance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font, c, &glyphAdvance, &bearing);
        advance += glyphAdvance * static_cast<double>(scale);
    }
    EXPECT_LE(217.0 + advance, right - 20.0) << "question is " << advance << " px wide";
}

TEST(PopupLayout, SettingsPanelHoldsTheMusicButton) {
    EXPECT_EQ(width("MusicON.png"), width("MusicOFF.png"));
    EXPECT_EQ(height("MusicON.png"), height("MusicOFF.png"));
    const double left = 512 - width("SettingPopup.png") / 2;
    const double right = 512 + width("SettingPopup.png") / 2;
    const double bottom = 384 - height("SettingPopup.png") / 2;
    const double top = 384 + height("SettingPopup.png") / 2;
    EXPECT_GE(672.77 - width("MusicON.png") / 2, left);
    EXPECT_LE(672.77 + width("MusicON.png") / 2, right);
    EXPECT_GE(238.59 - height("MusicON.png") / 2, bottom);
    EXPECT_LE(639.0, top) << "close button row above the panel";
}

TEST(MapLayout, PlaneCarriesItsPilotAndPropeller) {
    const double w = width("LS_Plane.png");
    const double h = height("LS_Plane.png");
    EXPECT_GT(197.01, 0.0);
    EXPECT_LT(197.01, w);
    EXPECT_LT(181.14, h) << "propeller axis inside the plane";
    EXPECT_GT(307.09, h - height("LS_Plane_Hello_0.png") / 2) << "pilot reaches the plane's top";
    EXPECT_LT(13.71 - width("LS_Plane_Fan_1.png") / 2, 13.71);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(width("LS_Plane_Hello_" + std::to_string(i) + ".png"), width("LS_Plane_Hello_0.png"));
    }
}

TEST(MapLayout, RopesReachTheNextSign) {
    // Signs are drawn at 0.75 and stand (width + 30) apart; a rope starts 30 inside its item's right edge.
    const double sign = width("Level_1.png");
    const double rope = width("LevelRope_1.png");
    for (int i = 2; i <= 13; ++i) {
        EXPECT_EQ(width("Level_" + std::to_string(i) + ".png"), sign);
    }
    const double gapBetweenSigns = (sign + 30) - sign * 0.75 / 2 - (sign * 0.75 / 2 - 30);
    EXPECT_GE(rope, gapBetweenSigns + 10) << "rope between signs";
    const double plane = width("LS_Plane.png");
    const double gapFromPlane = (plane + 30) - sign * 0.75 / 2 - (plane / 2 - 30 - 10);
    EXPECT_GE(rope, gapFromPlane + 10) << "rope from the plane";
    EXPECT_LE(rope, gapBetweenSigns + sign * 0.75) << "rope pokes out past the next sign";
    for (int f = 2; f <= 5; ++f) {
        EXPECT_EQ(width("LevelRope_" + std::to_string(f) + ".png"), rope);
    }
}

TEST(TitleLayout, MascotStartsOffScreenAndStaysUnderTheTitle) {
    for (const char* prefix : {"Splash_Run_", "Splash_Hello_"}) {
        for (int f = 1; f <= 11; ++f) {
            if (std::string(prefix) == "Splash_Hello_" && f > 9) {
                break;
            }
            const std::string name = prefix + std::to_string(f) + ".png";
            EXPECT_LE(width(name) / 2, 185.0) << name << " shows at its start position x = -185";
            EXPECT_LE(50.0 + height(name), 520.0) << name << " reaches the title at y 575";
            EXPECT_EQ(width(name), width("Splash_Run_1.png"));
            EXPECT_EQ(height(name), height("Splash_Run_1.png"));
        }
    }
}

TEST(BackgroundLayout, CoverTheWidestPhoneWindowInBothOrientations) {
    // At 19.5:9 the short-to-long ratio is 9/19.5; phoneScale = ratio / 0.75 and the long axis shows 1024 / phoneScale.
    const double shown = 1024.0 / ((9.0 / 19.5) / 0.75);
    for (const std::string& name : allAssetNames().pictures) {
        if (name.ends_with(".jpg")) {
            EXPECT_GE(width(name), shown) << name;
            EXPECT_GE(height(name), shown) << name;
        }
    }
}

}  // namespace
}  // namespace content
