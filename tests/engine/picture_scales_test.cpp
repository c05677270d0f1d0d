// The list of pictures stored at a lower resolution than they are drawn at: what each line gives, and which
// lines are refused with a reason.

#include "engine/picture_scales.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sound_fixtures.h"

namespace enginetest {
namespace {

using engine::PictureScales;

/// One list and what it gives for one picture.
struct ScalesCase {
    std::string name;
    std::string text;
    // Need not occur in the list, as the case Unlisted shows.
    std::string picture;
    // The expected answer for the picture. It is 1 where no accepted line names it, because a
    // refused line leaves no entry behind.
    float unitsPerPixel;
    // Counts the refused lines of the whole list, not just those about the picture:
    // GoodLinesSurviveABadOne gets 2 for sky.jpg and still expects one problem, from a.png.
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
    for (const std::string& problem : problems) {
        // The exact wording is checked by the log tests below; here a problem only has to say
        // which line it is about.
        EXPECT_NE(problem.find("line "), std::string::npos) << problem;
    }
}

// The accepted range is above 0 and up to 16, so 0, -2, nan and 17 are refused. A name with a
// directory is refused, not cut down to its last part: both lines of NotABareName are problems and
// sky.jpg stays at 1. In CommentsBlanksAndSpaces the tab, the outer spaces and the carriage return
// must drop away to leave just sky.jpg and 4.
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

TEST(PictureScalesLog, EachKindOfProblemIsOneLineWithACountOfTheRest) {
    const soundtest::ScratchAssets scratch;
    std::string list = "sky.jpg 2\n";
    for (int i = 0; i < 500; ++i) {
        list += "card" + std::to_string(i) + ".png twice\n";
    }
    list += "sub/x.png 2\n";
    list += "lonely.png\n";
    // A word too many is the same kind of problem as a word too few, so this line is not quoted
    // but counted under lonely.png.
    list += "a.png 2 3\n";
    scratch.write(PictureScales::kFileName, soundtest::bytesOf(list));
    const soundtest::LogLines log;
    const PictureScales scales = PictureScales::readFromAssetRoot();
    EXPECT_FLOAT_EQ(scales.unitsPerPixel("sky.jpg"), 2.0F) << "the good line still counts";
    // The order goes by kind of problem, not by line number: 503 comes before 502 and 2. The first
    // line of a kind is quoted and the others counted, so 500 bad cards give one quote and "499
    // more".
    const std::vector<std::string> expected = {
        R"(engine: picture-scales.txt line 503 "lonely.png": needs a file name and units per pixel; skipped )"
        R"((and 1 more line like it))",
        R"(engine: picture-scales.txt line 502 "sub/x.png 2": not a bare file name; skipped)",
        R"(engine: picture-scales.txt line 2 "card0.png twice": units per pixel must be a number above 0 and )"
        R"(at most 16; skipped (and 499 more lines like it))",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST(PictureScalesLog, ALineIsQuotedCutShortAndWithItsControlBytesEscaped) {
    const soundtest::ScratchAssets scratch;
    const std::string longName(3000, 'x');
    scratch.write(PictureScales::kFileName, soundtest::bytesOf("bell\x07.png \"2\"\n" + longName + "/a.png 2\n"));
    const soundtest::LogLines log;
    (void)PictureScales::readFromAssetRoot();
    // Ends the test on a wrong count, since the checks below index both lines.
    ASSERT_EQ(log.lines().size(), 2U);
    // The slash that gets this line refused lies far beyond the cut, so the excerpt alone could
    // not explain the refusal.
    EXPECT_NE(log.lines()[0].find(R"(line 2 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...": not a bare file name)"),
              std::string::npos)
        << log.lines()[0];
    // In a raw string \x07 and \x22 are four plain characters each. The line's own quotes are
    // escaped too, which keeps them apart from the quotes around the excerpt.
    EXPECT_NE(log.lines()[1].find(R"(line 1 "bell\x07.png \x222\x22": units per pixel)"), std::string::npos)
        << log.lines()[1];
}

TEST(PictureScalesLog, AListOverItsSizeBoundIsRefusedWholeWithOneLine) {
    const soundtest::ScratchAssets scratch;
    scratch.write(PictureScales::kFileName, soundtest::bytesOf("sky.jpg 2\n"));
    // Growing the file keeps its valid first line, so the empty result below shows that nothing of
    // an oversized list is used, not even its good part.
    std::filesystem::resize_file(scratch.path() / PictureScales::kFileName, PictureScales::kMaxFileBytes + 1);
    const soundtest::LogLines log;
    const PictureScales scales = PictureScales::readFromAssetRoot();
    EXPECT_TRUE(scales.empty());
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(log.lines()[0],
              "engine: picture-scales.txt is 65537 bytes, over the bound of 65536: every picture is "
              "drawn at one unit a pixel");
}

}  // namespace
}  // namespace enginetest
