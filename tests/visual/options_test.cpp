// The desktop command line: what each option sets, and what is refused.

#include "desktop/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace desktop {
namespace {

// All the tests below parse through here with one fixed fallback folder, so a result of
// /default/assets shows that no --assets value was taken.
ParseResult parse(std::vector<std::string_view> args) {
    return parseOptions(args, "/default/assets");
}

TEST(OptionsTest, DefaultsAreA1024By768WindowOnTheRepositoryAssets) {
    const ParseResult r = parse({});
    // The assertion ends the test when parsing failed, so the dereferences below never touch an
    // empty optional.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->windowWidth, 1024);
    EXPECT_EQ(r.options->windowHeight, 768);
    EXPECT_FALSE(r.options->fullscreen);
    EXPECT_EQ(r.options->assets, "/default/assets");
    EXPECT_FALSE(r.options->assetsGiven);
    EXPECT_TRUE(r.options->script.empty());
    EXPECT_TRUE(r.options->screenshots.empty());
    EXPECT_FALSE(r.options->quitAfter);
}

TEST(OptionsTest, EveryOptionSetsItsValue) {
    const ParseResult r =
        parse({"--window", "800", "1280", "--fullscreen", "--assets", "/a", "--script", "s.txt", "--screenshot", "5",
               "one.png", "--screenshot", "0.25", "two.png", "--quit-after", "6.5", "--draw-stats"});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.assets, "/a");
    EXPECT_TRUE(o.assetsGiven);
    EXPECT_EQ(o.script, "s.txt");
    // The size is asserted before indexing. The shots must keep their command-line order, 5 before
    // 0.25, so sorting them by time would break the checks below.
    ASSERT_EQ(o.screenshots.size(), 2U);
    EXPECT_DOUBLE_EQ(o.screenshots[0].time, 5.0);
    EXPECT_EQ(o.screenshots[0].file, "one.png");
    EXPECT_DOUBLE_EQ(o.screenshots[1].time, 0.25);
    EXPECT_EQ(o.screenshots[1].file, "two.png");
    ASSERT_TRUE(o.quitAfter);
    EXPECT_DOUBLE_EQ(*o.quitAfter, 6.5);
    EXPECT_TRUE(o.drawStats);
}

// The smallest accepted size: 1 passes here, while 0 in either dimension is refused with "at least
// 1" in the table below.
TEST(OptionsTest, AOnePixelWindowIsAllowed) {
    const ParseResult r = parse({"--window", "1", "1"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->windowWidth, 1);
    EXPECT_EQ(r.options->windowHeight, 1);
}

struct Refused {
    std::vector<std::string_view> args;
    const char* mentions;  // the error names what is wrong
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
// The quotes keep an empty argument visible: {"--script", ""} prints as '--script' ''.
void PrintTo(const Refused& r, std::ostream* os) {
    for (std::string_view a : r.args) {
        *os << "'" << a << "' ";
    }
}

class RefusedOptionsTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedOptionsTest, GivesOneLineNamingTheProblem) {
    const ParseResult r = parse(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
    // A trailing newline fails this check too, so the error text has to come without a line end.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

// Two number cases separate different limits: 99999999999999999999 does not fit even in 64 bits
// and must be reported like 1.5, as not whole, while 100000 is readable but too large and must say
// "at most". The -5 has to be taken as the width, not as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptionsTest,
    ::testing::Values(Refused{{"--bogus"}, "--bogus"}, Refused{{"-w"}, "-w"}, Refused{{"extra"}, "extra"},
                      Refused{{"--window", "0", "768"}, "at least 1"}, Refused{{"--window", "1024", "0"}, "at least 1"},
                      Refused{{"--window", "-5", "768"}, "at least 1"}, Refused{{"--window", "1.5", "768"}, "whole"},
                      Refused{{"--window", "1024"}, "--window"}, Refused{{"--window"}, "--window"},
                      Refused{{"--window", "99999999999999999999", "768"}, "whole"},
                      Refused{{"--window", "100000", "768"}, "at most"},
                      Refused{{"--screenshot", "-1", "a.png"}, "--screenshot"},
                      Refused{{"--screenshot", "nan", "a.png"}, "--screenshot"},
                      Refused{{"--screenshot", "5"}, "--screenshot"}, Refused{{"--quit-after"}, "--quit-after"},
                      Refused{{"--quit-after", "10s"}, "--quit-after"}, Refused{{"--assets"}, "--assets"},
                      Refused{{"--script", ""}, "--script"}));

}  // namespace
}  // namespace desktop
