// The runner's script format: what each line means, and the line number and expectation in every refusal.

#include "engine/headless/script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::parseScript;
using engine::ScriptVerb;

TEST(ScriptTest, ReadsSettingsEventsCommentsAndBlankLines) {
    // The last line has no newline at its end and must still be read, and the indented tap line
    // with its trailing comment must parse like the others. Events may share a time, as the two at
    // 1.5 do.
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
        "at 6 quit\n"
        "at 6.5 window 768 1024");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    const auto& s = parsed.script;
    EXPECT_EQ(s.window, (engine::Size{2340, 1080}));
    EXPECT_EQ(s.seed, 7U);
    EXPECT_EQ(s.assets, "/tmp/a");
    // Sixteen lines less one comment, one blank and three settings leave eleven events. Asserted
    // rather than expected, because the indexing below would otherwise run past the end.
    ASSERT_EQ(s.commands.size(), 11U);
    EXPECT_EQ(s.commands[0].verb, ScriptVerb::Dump);
    EXPECT_EQ(s.commands[1].verb, ScriptVerb::Tap);
    EXPECT_EQ(s.commands[1].time, 1.5);
    EXPECT_EQ(s.commands[1].point, (engine::Vec2{512, 384}));
    EXPECT_EQ(s.commands[1].line, 7);
    // "4e2" shows that exponent notation is taken. Both values are exact in a float, so plain
    // equality works.
    EXPECT_EQ(s.commands[3].point, (engine::Vec2{-3.5F, 400.0F}));
    EXPECT_EQ(s.commands[4].verb, ScriptVerb::Up);
    EXPECT_EQ(s.commands[5].verb, ScriptVerb::Cancel);
    EXPECT_EQ(s.commands[6].verb, ScriptVerb::Back);
    EXPECT_EQ(s.commands[7].verb, ScriptVerb::Background);
    EXPECT_EQ(s.commands[8].verb, ScriptVerb::Foreground);
    EXPECT_EQ(s.commands[9].verb, ScriptVerb::Quit);
    EXPECT_EQ(s.commands[10].verb, ScriptVerb::Window);
    EXPECT_EQ(s.commands[10].window, (engine::Size{768, 1024}));
    EXPECT_EQ(s.window, (engine::Size{2340, 1080})) << "a window turned mid-run leaves the starting one";
}

TEST(ScriptTest, TouchLinesNameAFingerAfterXYAndFingerZeroByDefault) {
    const auto parsed = parseScript(
        "at 1 down 10 20\n"
        "at 1 down 30 40 1\n"
        "at 2 move 31 41 1\n"
        "at 2 up 31 41 9\n"
        "at 3 cancel 5 6 0\n"
        "at 4 tap 7 8 3\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    // One finger per line, in order: the first line names none and gets 0, while the fifth names 0
    // outright. 9 is the highest finger accepted.
    const std::vector<int> expected{0, 1, 1, 9, 0, 3};
    ASSERT_EQ(parsed.script.commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parsed.script.commands[i].finger, expected[i]) << "line " << i + 1;
    }
    EXPECT_EQ(parsed.script.commands[1].point, (engine::Vec2{30, 40}));
}

TEST(ScriptTest, DefaultsWhenNothingIsSet) {
    const auto parsed = parseScript("");
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.script.window, (engine::Size{1024, 768}));
    // Seed and assets are tested for presence, so "not set" stays distinct from a seed of 0 or an
    // empty path.
    EXPECT_FALSE(parsed.script.seed);
    EXPECT_FALSE(parsed.script.assets);
    EXPECT_TRUE(parsed.script.commands.empty());
}

/// A script whose line `line` is the first bad one, and words the message must contain.
struct BadCase {
    // Becomes the suffix of the test's name through the generator at the end of the table, so it
    // must be unique there and hold no spaces or punctuation.
    std::string name;
    std::string text;
    // Counted from 1; 0 stands for a refusal of the script as a whole, as in ScriptTooLarge.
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
    // Stops here when the script was accepted, since the checks below dereference the error.
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, GetParam().line);
    EXPECT_NE(parsed.error->message.find(GetParam().mentions), std::string::npos) << parsed.error->message;
}

// Some cases sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits hold.
// 6.4e38 is beyond the largest float, about 3.4e38, and must be refused by range, not turned into
// infinity. "#" plus 5000 letters makes 5001 bytes, so the length limit covers comments too. The
// blank lines ahead of the bad one in UnknownEvent check that they are counted.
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
                      BadCase{"FingerTooHigh", "at 1 down 3 4 10", 1, "FINGER from 0 to 9, got \"10\""},
                      BadCase{"FingerNegative", "at 1 tap 3 4 -1", 1, "FINGER from 0 to 9"},
                      BadCase{"FingerNotWhole", "at 1 move 3 4 1.5", 1, "FINGER from 0 to 9"},
                      BadCase{"ExtraAfterFinger", "at 1 up 3 4 1 2", 1, "extra \"2\""},
                      BadCase{"WindowNotWhole", "window 10.5 7", 1, "whole numbers"},
                      BadCase{"WindowZero", "window 0 768", 1, "whole numbers"},
                      BadCase{"WindowMissingHeight", "window 1024", 1, "window W H"},
                      BadCase{"TurnMissingHeight", "at 2 window 768", 1, "at T window W H"},
                      BadCase{"TurnToNothing", "at 2 window 768 0", 1, "whole numbers of pixels from 1 to 65535"},
                      BadCase{"TurnTooLarge", "at 2 window 70000 768", 1, "from 1 to 65535"},
                      BadCase{"TurnExtra", "at 2 window 768 1024 1", 1, "extra \"1\""},
                      BadCase{"SeedTooLarge", "seed 4294967296", 1, "seed N"},
                      BadCase{"SeedNotANumber", "seed abc", 1, "seed N"},
                      BadCase{"AssetsMissing", "assets", 1, "assets DIR"},
                      BadCase{"NotFinite", "at 1 tap inf 3", 1, "number for X"},
                      BadCase{"TimeBeyondTheRange", "at 1 dump\nat 1e9 quit", 2, "from 0 to 3600"},
                      BadCase{"XBeyondFloat", "at 1 tap 6.4e38 3", 1, "X from -1000000 to 1000000"},
                      BadCase{"YBeyondTheRange", "at 1 down 3 -2e6", 1, "Y from -1000000 to 1000000"},
                      BadCase{"LineTooLong", "at 1 dump\n#" + std::string(5000, 'c'), 2, "longer than 4096"},
                      BadCase{"ScriptTooLarge", std::string(1100000, '\n'), 0, "larger than 1048576 bytes"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return p.param.name; });

TEST(ScriptTest, AnErrorQuotesAShortExcerptOfALongOrStrangeWord) {
    struct Case {
        std::string word;
        std::string shown;  // what the message quotes
    };
    // Quoting stops at 40 bytes, and "..." follows only when something was cut. In the last case
    // 39 letters plus a two-byte one reach 41, so the cut falls back to 39. Control bytes come out
    // as visible escapes, which the raw string spells with real backslashes. The literal is split
    // after \x07 because the "a" of "and" is a hex digit and would join the escape.
    const std::vector<Case> cases = {
        {"jump", "\"jump\""},
        {std::string(4000, 'w'), "\"" + std::string(40, 'w') + "...\""},
        {"bell\x07"
         "and\x1b[2Jclear",
         R"("bell\x07and\x1b[2Jclear")"},
        // A cut never splits a UTF-8 character: 39 ASCII letters, then a two-byte letter.
        {std::string(39, 'a') + "\xC3\xA9tail", "\"" + std::string(39, 'a') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto parsed = parseScript(c.word + " 1 2\n");
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->message, "unknown command " + c.shown + ": expected window, seed, assets or at");
    }
}

TEST(ScriptTest, TheBoundsThemselvesAreAccepted) {
    // "#" and 4095 letters make exactly 4096, the longest line taken; the newline is not counted.
    const std::string longComment = "#" + std::string(4095, 'c');
    const auto parsed = parseScript(longComment + "\nat 3600 tap -1000000 1000000\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    ASSERT_EQ(parsed.script.commands.size(), 1U);
    EXPECT_EQ(parsed.script.commands[0].time, 3600.0);
    EXPECT_EQ(parsed.script.commands[0].point, (engine::Vec2{-1e6F, 1e6F}));
    // A script of exactly the size limit passes, and blank lines alone are no error.
    EXPECT_FALSE(parseScript(std::string(1048576, '\n')).error);
}

}  // namespace
}  // namespace enginetest
