// The canvas's drawing buffer covers its CSS box in device pixels: sharp at every pixel ratio, never empty.

#include "web/canvas_fit.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

// The CSS box and pixel ratio go in; width and height are the expected buffer size.
struct FitCase {
    std::string name;
    double cssW;
    double cssH;
    double ratio;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// The name becomes part of the test's name, so each must be unique and use only letters, digits
// and underscores.
std::string fitName(const testing::TestParamInfo<FitCase>& param) {
    return param.param.name;
}

class CanvasFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(CanvasFitTest, DevicePixels) {
    const FitCase& c = GetParam();
    const web::CanvasPixels pixels = web::canvasPixelsFor(c.cssW, c.cssH, c.ratio);
    EXPECT_EQ(pixels.width, c.width);
    EXPECT_EQ(pixels.height, c.height);
}

// Sides are scaled and rounded separately: 412 * 2.625 = 1081.5 gives 1082, and 915 * 2.625 =
// 2401.875 gives 2402. The cap also works per side, so the huge box keeps its height of 100.
INSTANTIATE_TEST_SUITE_P(Boxes, CanvasFitTest,
                         testing::Values(FitCase{"tablet_landscape", 1024, 768, 1.0, 1024, 768},
                                         FitCase{"tablet_retina", 1024, 768, 2.0, 2048, 1536},
                                         FitCase{"phone_portrait_fractional_ratio", 412, 915, 2.625, 1082, 2402},
                                         FitCase{"fractional_css_box_rounds", 800.4, 600.6, 1.0, 800, 601},
                                         FitCase{"collapsed_box_keeps_one_pixel", 0, 0, 2.0, 1, 1},
                                         FitCase{"bad_ratio_counts_as_one", 640, 480, 0.0, 640, 480},
                                         FitCase{"nan_ratio_counts_as_one", 640, 480,
                                                 std::numeric_limits<double>::quiet_NaN(), 640, 480},
                                         FitCase{"huge_box_is_capped", 1e9, 100, 1.0, 16384, 100}),
                         fitName);

}  // namespace
