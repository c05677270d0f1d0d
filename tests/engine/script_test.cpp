// The runner's script format: what each line means, and the line number and expectation in every refusal.

#include "engine/headless/script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace enginetest {
namespace {

using engine::parseScript;
using engine::ScriptVerb;

TEST(ScriptTest, ReadsSettingsEventsCommentsAndBlankLines) {
    const auto parsed = parseScript(
        "# launch on a phone-shaped window\n"
        "window 2340 1080\n"
        "\n"
        "seed 7\n"
        "assets /tmp/a\n"
        "at 0 dump\n"
        "  at 1.5 tap 512 384   # the play button\n"
        "at 1.5 down 1 2\n"
        "at 2 move -3.5 4e2\n"
        "at 2 up 5 6\n"
        "at 2.25 cancel 7 8\n"
        "at 3 back\n"
        "at 4 background\n"
        "at 5 foreground\n"
        "at 6 quit");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    const auto& s = parsed.script;
    EXPECT_EQ(s.window, (engine::Size{2340, 1080}));
    EXPECT_EQ(s.seed, 7U);
    EXPECT_EQ(s.assets, "/tmp/a");
    ASSERT_EQ(s.commands.size(), 10U);
    EXPECT_EQ(s.commands[0].verb, ScriptVerb::Dump);
    EXPECT_EQ(s.commands[1].verb, ScriptVerb::Tap);
    EXPECT_EQ(s.commands[1].time, 1.5);
    EXPECT_EQ(s.commands[1].point, (engine::Vec2{512, 384}));
    EXPECT_EQ(s.commands[1].line, 7);
    EXPECT_EQ(s.commands[3].point, (engine::Vec2{-3.5F, 400.0F}));
    EXPECT_EQ(s.commands[4].verb, ScriptVerb::Up);
    EXPECT_EQ(s.commands[5].verb, ScriptVerb::Cancel);
    EXPECT_EQ(s.commands[6].verb, ScriptVerb::Back);
    EXPECT_EQ(s.commands[7].verb, ScriptVerb::Background);
    EXPECT_EQ(s.commands[8].verb, ScriptVerb::Foreground);
    EXPECT_EQ(s.commands[9].verb, ScriptVerb::Quit);
}

TEST(ScriptTest, DefaultsWhenNothingIsSet) {
    const auto parsed = parseScript("");
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.script.window, (engine::Size{1024, 768}));
    EXPECT_FALSE(parsed.script.seed);
    EXPECT_FALSE(parsed.script.assets);
    EXPECT_TRUE(parsed.script.commands.empty());
}

/// A script whose line `line` is the first bad one, and words the message must contain.
struct BadCase {
    std::string name;
    std::string text;
    int line;
    std::string mentions;
};

/// Names the case in test output.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadScriptTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScriptTest, NamesTheLineAndWhatWasExpected) {
    const auto parsed = parseScript(GetParam().text);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, GetParam().line);
    EXPECT_NE(parsed.error->message.find(GetParam().mentions), std::string::npos) << parsed.error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Each, BadScriptTest,
    ::testing::Values(BadCase{"UnknownCommand", "at 1 dump\njump 3\n", 2, "unknown command \"jump\""},
                      BadCase{"UnknownEvent", "\n\nat 1 fly 2 3", 3, "unknown event \"fly\""},
                      BadCase{"MissingY", "at 1 tap 512", 1, "at T tap X Y"},
                      BadCase{"NonNumericX", "# c\nat 1 tap left 384", 2, "number for X, got \"left\""},
                      BadCase{"NonNumericTime", "at soon dump", 1, "number for the time T"},
                      BadCase{"MissingEvent", "at 1", 1, "at T EVENT"},
                      BadCase{"TimeGoesBack", "at 2 dump\nat 1.5 dump", 2, "earlier than the line before"},
                      BadCase{"NegativeTime", "at -1 dump", 1, "0 or more"},
                      BadCase{"ExtraArgument", "at 1 back now", 1, "extra \"now\""},
                      BadCase{"WindowNotWhole", "window 10.5 7", 1, "whole numbers"},
                      BadCase{"WindowZero", "window 0 768", 1, "whole numbers"},
                      BadCase{"WindowMissingHeight", "window 1024", 1, "window W H"},
                      BadCase{"SeedTooLarge", "seed 4294967296", 1, "seed N"},
                      BadCase{"SeedNotANumber", "seed abc", 1, "seed N"},
                      BadCase{"AssetsMissing", "assets", 1, "assets DIR"},
                      BadCase{"NotFinite", "at 1 tap inf 3", 1, "number for X"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return p.param.name; });

}  // namespace
}  // namespace enginetest
