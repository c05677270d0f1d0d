// How the command line and a script's settings combine into one session's window and asset folder.

#include "desktop/session_plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/visual/fixtures.h"

namespace desktop {
namespace {

// Turns argument lists into Options, passes them to planSession and checks the plan or the error
// text that comes back. Window size and asset folder can come from the command line, from a script
// or from defaults, and the tests fix which source wins. Scripts and folders are created in the
// fixture's own temporary directory before the arguments naming them are parsed.
class SessionPlanTest : public ::testing::Test {
protected:
    Options parse(std::vector<std::string> args) {
        std::vector<std::string_view> views(args.begin(), args.end());
        // The views point into these strings. Moving a vector hands over its buffer without
        // relocating the elements, so the views stay valid, and storage_ keeps the text alive
        // until the fixture goes, even if Options holds on to some of them.
        storage_.push_back(std::move(args));
        // No test creates this folder, so a plan that falls back to the default finds it missing.
        ParseResult r = parseOptions(views, (temp_.path() / "default-assets").string());
        EXPECT_TRUE(r.options) << r.error;
        return r.options.value_or(Options{});
    }
    std::string writeScript(const std::string& text) {
        std::string file = (temp_.path() / ("script" + std::to_string(++scripts_) + ".txt")).string();
        std::ofstream(file) << text;
        return file;
    }
    std::string folder(const std::string& name) {
        const auto dir = temp_.path() / name;
        std::filesystem::create_directories(dir);
        return dir.string();
    }

    visual::TempDir temp_;
    std::vector<std::vector<std::string>> storage_;
    int scripts_ = 0;
};

TEST_F(SessionPlanTest, WithoutAScriptTheCommandLineDecidesAndAMissingDefaultFolderIsOnlyNoted) {
    std::string error;
    const auto plan = planSession(parse({"--window", "640", "480", "--fullscreen"}), error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->window.width, 640);
    EXPECT_EQ(plan->window.height, 480);
    EXPECT_TRUE(plan->window.fullscreen);
    EXPECT_TRUE(plan->assetsMissing);
    EXPECT_FALSE(plan->script);
}

// The script's events travel in the plan along with its settings.
TEST_F(SessionPlanTest, TheScriptsWindowAndAssetsApplyWhenTheCommandLineNamesNone) {
    const std::string assets = folder("script-assets");
    const std::string script = writeScript("window 800 600\nassets " + assets + "\nat 1 back\n");
    std::string error;
    const auto plan = planSession(parse({"--script", script}), error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->window.width, 800);
    EXPECT_EQ(plan->window.height, 600);
    EXPECT_EQ(plan->assets, assets);
    EXPECT_FALSE(plan->assetsMissing);
    ASSERT_TRUE(plan->script);
    EXPECT_EQ(plan->script->commands.size(), 1U);
}

TEST_F(SessionPlanTest, TheCommandLineWinsOverTheScript) {
    const std::string mine = folder("mine");
    // The script's folder does not exist on purpose: a plan still comes back, so an overridden
    // folder causes no error.
    const std::string script = writeScript("window 800 600\nassets /nonexistent/theirs\n");
    std::string error;
    const auto plan = planSession(parse({"--script", script, "--window", "300", "200", "--assets", mine}), error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->window.width, 300);
    EXPECT_EQ(plan->window.height, 200);
    EXPECT_EQ(plan->assets, mine);
}

// Unlike the default folder, one asked for by name must exist, whether the command line or the
// script names it.
TEST_F(SessionPlanTest, ANamedAssetFolderThatIsMissingIsAnError) {
    std::string error;
    EXPECT_FALSE(planSession(parse({"--assets", (temp_.path() / "nope").string()}), error));
    EXPECT_NE(error.find("nope"), std::string::npos) << error;
    const std::string script = writeScript("assets " + (temp_.path() / "gone").string() + "\n");
    EXPECT_FALSE(planSession(parse({"--script", script}), error));
    EXPECT_NE(error.find("gone"), std::string::npos) << error;
}

// parse() accepts both command lines, so it is planSession that reports a bad script, giving the
// file's name or the faulty line.
TEST_F(SessionPlanTest, AnUnreadableOrMalformedScriptIsAnError) {
    std::string error;
    EXPECT_FALSE(planSession(parse({"--script", (temp_.path() / "absent.txt").string()}), error));
    EXPECT_NE(error.find("absent.txt"), std::string::npos) << error;
    const std::string script = writeScript("at 1 jump 3 4\n");
    EXPECT_FALSE(planSession(parse({"--script", script}), error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

}  // namespace
}  // namespace desktop
