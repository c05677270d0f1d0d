// The list of pictures stored at a lower resolution than they are drawn at: what each line gives, and which
// lines are refused with a reason.

#include "engine/picture_scales.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::PictureScales;

/// One list and what it gives for one picture.
struct ScalesCase {
    // Also used as the suffix of the test name, so it must be unique and contain only letters and
    // digits.
    std::string name;
    std::string text;
    std::string picture;
    // 1 stands for a picture drawn at its own resolution. It is expected for an unlisted picture
    // and equally for one whose line was refused.
    float unitsPerPixel;
    // One for each refused line, so the list with two paths gives 2.
    std::size_t problems;
};

/// Names the case in test output.
void PrintTo(const ScalesCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureScalesTest : public ::testing::TestWithParam<ScalesCase> {};

TEST_P(PictureScalesTest, EachLineGivesItsPictureUnitsPerPixelOrIsRefused) {
    std::vector<std::string> problems;
    const PictureScales scales = PictureScales::parse(GetParam().text, problems);
    EXPECT_FLOAT_EQ(scales.unitsPerPixel(GetParam().picture), GetParam().unitsPerPixel);
    EXPECT_EQ(problems.size(), GetParam().problems);
    // Every reason must say which line it is about.
    for (const std::string& problem : problems) {
        EXPECT_NE(problem.find("line "), std::string::npos) << problem;
    }
}

// A refused line gives nothing at all: "sky.jpg 2 3" yields 1, not 2, and "2x" is not read as 2.
// Refusal stays with its own line, so "a.png x" does not cost sky.jpg its 2. The value nan has its
// own case because it compares false with every bound and can slip through a range check that the
// zero and 17 cases would exercise. Spaces, tabs and a carriage return around the words do not
// count.
INSTANTIATE_TEST_SUITE_P(
    Each, PictureScalesTest,
    ::testing::Values(ScalesCase{"Listed", "sky.jpg 2\n", "sky.jpg", 2.0F, 0},
                      ScalesCase{"Unlisted", "sky.jpg 2\n", "card.png", 1.0F, 0},
                      ScalesCase{"Fraction", "sky.jpg 1.5\n", "sky.jpg", 1.5F, 0},
                      ScalesCase{"CommentsBlanksAndSpaces", "# heading\n\n   \n  sky.jpg\t  4  \r\n", "sky.jpg", 4.0F,
                                 0},
                      ScalesCase{"NoFinalLineBreak", "a.png 3\nsky.jpg 2", "sky.jpg", 2.0F, 0},
                      ScalesCase{"LaterLineWins", "sky.jpg 2\nsky.jpg 4\n", "sky.jpg", 4.0F, 0},
                      ScalesCase{"NoValue", "sky.jpg\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"ExtraWord", "sky.jpg 2 3\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"NotANumber", "sky.jpg two\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"TrailingLetters", "sky.jpg 2x\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"Zero", "sky.jpg 0\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"Negative", "sky.jpg -2\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"TooLarge", "sky.jpg 17\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"NotANumberAtAll", "sky.jpg nan\n", "sky.jpg", 1.0F, 1},
                      ScalesCase{"NotABareName", "../sky.jpg 2\nsub/sky.jpg 2\n", "sky.jpg", 1.0F, 2},
                      ScalesCase{"GoodLinesSurviveABadOne", "a.png x\nsky.jpg 2\n", "sky.jpg", 2.0F, 1}),
    [](const ::testing::TestParamInfo<ScalesCase>& p) { return p.param.name; });

}  // namespace
}  // namespace enginetest
