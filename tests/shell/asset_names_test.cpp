// The asset name builders over their whole ranges, checked against the printf formats the content uses.
#include "shell/asset_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// printf-style formatting into a string, as the reference for the builders.
template <class... Args>
std::string format(const char* fmt, Args... args) {
    // The buffer holds 256 characters with the terminator. snprintf returns the full length the
    // text needs, even when it had to cut it, so each format used here must come to at most 255
    // characters for the returned length to stay inside the buffer.
    std::vector<char> buffer(256);
    const int n =
        std::snprintf(buffer.data(), buffer.size(), fmt, args...);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    // The length comes from snprintf rather than from a scan, and leaves out the terminating zero.
    return {buffer.data(), static_cast<std::size_t>(n)};
}

/// A one-number builder, its format and the range of its number.
struct OneNumberCase {
    const char* name;
    // A plain function pointer, so the table can hold only builders that take one int. The two-
    // and three-number builders are tested separately below.
    std::string (*build)(int);
    const char* format;
    // Both ends belong to the range: a row with 1 and 13 is checked for thirteen numbers, and one
    // with 1 and 1 for a single number.
    int first;
    int last;
};

/// Names the case in test output.
void PrintTo(const OneNumberCase& c, std::ostream* os) {
    *os << c.name;
}

const OneNumberCase kOneNumberCases[] = {
    {"levelPicture", assetname::levelPicture, "Level_%d.png", 1, 13},
    {"levelBackground", assetname::levelBackground, "Level_BG_%d.jpg", 1, 13},
    {"splashVoice", assetname::splashVoice, "Lang_%d_SplashVocal.mp3", 1, 1},
    {"helloVoice", assetname::helloVoice, "Animation_Hello_%d.mp3", 1, 3},
    {"splashRunFrame", assetname::splashRunFrame, "Splash_Run_%d.png", 1, 11},
    {"splashHelloFrame", assetname::splashHelloFrame, "Splash_Hello_%d.png", 1, 9},
    {"gameChoicePicture", assetname::gameChoicePicture, "SubLevel_%d.png", 1, 5},
    {"sparkleSound", assetname::sparkleSound, "Sparkle_%d.mp3", 1, 2},
};

class OneNumberNameTest : public ::testing::TestWithParam<OneNumberCase> {};

// The expected name is built from the row's format for each number, so the n in the message is
// what tells one failing number of a row from another.
TEST_P(OneNumberNameTest, MatchesTheFormatOverTheWholeRange) {
    const OneNumberCase& c = GetParam();
    for (int n = c.first; n <= c.last; ++n) {
        EXPECT_EQ(c.build(n), format(c.format, n)) << "n=" << n;
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Builders, OneNumberNameTest, ::testing::ValuesIn(kOneNumberCases),
                         [](const ::testing::TestParamInfo<OneNumberCase>& i) { return std::string(i.param.name); });

// Covers 13 levels by 12 objects, 156 pairs, with the language held at 1.
TEST(AssetNames, ObjectPicturesAndVoicesForEveryLevelAndObject) {
    for (int level = 1; level <= 13; ++level) {
        for (int object = 1; object <= 12; ++object) {
            EXPECT_EQ(assetname::objectPicture(level, object), format("Level_%d_Obj_%d.png", level, object));
            EXPECT_EQ(assetname::objectVoice(1, level, object), format("Lang_%d_Level_%d_%d.mp3", 1, level, object));
        }
        EXPECT_EQ(assetname::levelNameVoice(1, level), format("Lang_%d_LevelName_%d.mp3", 1, level));
    }
}

TEST(AssetNames, IntroVoiceTakesTheGameNumberNotTheLevel) {
    for (int game = 1; game <= 5; ++game) {
        EXPECT_EQ(assetname::gameIntroVoice(1, game), format("Lang_%d_Level_%d_Intro.mp3", 1, game));
    }
}

// Spelled-out names, independent of the reference formatter. The pairs (13, 2) and (2, 13) would
// show up a builder that swaps level and object.
TEST(AssetNames, NumbersHaveNoLeadingZerosAndKeepTheirOrder) {
    EXPECT_EQ(assetname::levelPicture(1), "Level_1.png");
    EXPECT_EQ(assetname::levelBackground(9), "Level_BG_9.jpg");
    EXPECT_EQ(assetname::objectPicture(13, 2), "Level_13_Obj_2.png");
    EXPECT_EQ(assetname::objectPicture(2, 13), "Level_2_Obj_13.png");
    EXPECT_EQ(assetname::objectVoice(1, 10, 3), "Lang_1_Level_10_3.mp3");
    EXPECT_EQ(assetname::gameIntroVoice(1, 4), "Lang_1_Level_4_Intro.mp3");
    EXPECT_EQ(assetname::levelNameVoice(1, 12), "Lang_1_LevelName_12.mp3");
    EXPECT_EQ(assetname::splashVoice(1), "Lang_1_SplashVocal.mp3");
    EXPECT_EQ(assetname::splashRunFrame(11), "Splash_Run_11.png");
    EXPECT_EQ(assetname::splashHelloFrame(7), "Splash_Hello_7.png");
}

// The lowest int is written as -2147483647 - 1 because the literal 2147483648 doesn't fit in an
// int.
TEST(AssetNames, LargeNumbersAreNotCutShort) {
    // No fixed buffer: any int formats in full.
    EXPECT_EQ(assetname::objectVoice(2147483647, -2147483647 - 1, 123456789),
              "Lang_2147483647_Level_-2147483648_123456789.mp3");
}

}  // namespace
