// End to end on the real assets: launch, the map, level 2, the chooser's fourth picture, a whole find game
// played by the scripted player that reads the board from the scene graph, the review and Next; and the
// headless script of the same path.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "e2e_support.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/headless/runner.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "map_steps.h"
#include "path_fixture.h"
#include "shell/scene_routes.h"
#include "shell/settings.h"
#include "tests/support/players/find_player.h"

namespace {

// Checks the find game on level 2 in two ways. The parameterised test drives a host itself, once
// per window size: map, chooser, game, review and Next, comparing the effects the host recorded
// with the objects the player reports. The plain test plays a script through the headless runner
// and reads the same events from its trace lines. Both depend on order, since a name counts only
// when it comes before the review's burst sound.
class FindPathTest : public e2e::PathFixture<::testing::TestWithParam<engine::Size>> {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        // A fixed seed gives each run the same random sequence; the base's TearDown sets an empty
        // source again, so the seed ends with the test.
        engine::setRandomSource(engine::seededRandom(11));
    }
};

TEST_P(FindPathTest, LaunchToAFinishedFindGameThroughTheReviewAndNext) {
    engine::HeadlessHost host(GetParam());
    // An ASSERT inside a helper only leaves that helper, so the wrapper is what stops this test
    // too.
    ASSERT_NO_FATAL_FAILURE(e2e::launchToMap(host));

    ASSERT_NO_FATAL_FAILURE(e2e::tapLevelOnMap(host, 2));
    host.stepFrame();
    ASSERT_EQ(whichLevel, 2);
    // The chooser opens 0.31 s after the tap and answers 0.55 s later, 0.86 s in all, so 0.95 s
    // leaves a small margin.
    host.advance(0.95);
    engine::Node* findChoice = e2e::findPicture(e2e::layer(), "SubLevel_4.png");
    ASSERT_NE(findChoice, nullptr) << "the game chooser is open";
    host.tap(e2e::worldPosition(*findChoice));
    ASSERT_TRUE(e2e::waitForScreen(host, "FindItems", 1.2)) << "the chooser's fourth picture starts the find game";

    const std::size_t before = host.audio().effectFiles().size();
    const std::vector<int> found = players::playFind(host);
    ASSERT_EQ(found.size(), 12U);
    EXPECT_EQ(std::set<int>(found.begin(), found.end()).size(), 12U);
    std::vector<std::string> played = host.audio().effectFiles();
    // Drops the effects recorded before the game, so map and chooser sounds cannot enter the
    // counts.
    played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(before));
    for (const int object : found) {
        const std::string voice = "Lang_1_Level_2_" + std::to_string(object) + ".mp3";
        EXPECT_EQ(std::count(played.begin(), played.end(), voice), 1) << voice;
    }
    host.advance(1.6);  // the hand-off and the Home fade-in
    EXPECT_NE(e2e::findPicture(e2e::layer(), "Button_RePlay.png"), nullptr);
    // `played` is still the copy taken before the 1.6 s wait, so this looks at the moment the last
    // object was found.
    EXPECT_EQ(std::count(played.begin(), played.end(), "ViewDone.mp3"), 0) << "not before the last card turned";
    played = host.audio().effectFiles();
    EXPECT_EQ(std::count(played.begin(), played.end(), "ViewDone.mp3"), 1) << "the review starts";

    engine::Node* next = e2e::findPicture(e2e::layer(), "Button_Next.png");
    ASSERT_NE(next, nullptr);
    host.tap(e2e::worldPosition(*next));
    const std::string following = "OddItems";
    ASSERT_TRUE(e2e::waitForScreen(host, following, 1.0));
    EXPECT_EQ(whichLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, FindPathTest,
                         ::testing::Values(engine::Size{1024, 768}, engine::Size{1920, 1080}, engine::Size{768, 1024}),
                         [](const ::testing::TestParamInfo<engine::Size>& p) {
                             // Test names may not hold a decimal point, so the float is cut to an
                             // integer first, giving 1024x768.
                             return std::to_string(static_cast<int>(p.param.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.height));
                         });

/// The committed script plays a whole find game on level 2: its trace shows the screens in order, each of the
/// twelve names once before the end-of-game burst, and the map again after Home.
TEST(FindPathScript, TheHeadlessScriptFindsAllTwelveAndReturnsToTheMap) {
    testsupport::resetSettings();
    const e2e::ScriptRun run = e2e::runScript(POMVILLA_E2E_SCRIPTS "/find_level2.txt");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> screens;
    std::set<std::string> namesBeforeBurst;
    int namesSpoken = 0;
    bool burst = false;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = e2e::sceneOf(line); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (const std::size_t name = line.find(R"("file":"Lang_1_Level_2_)");
                   name != std::string::npos && !burst) {
            // `name + 8` skips `"file":"`, so the search finds the quote that closes the file
            // name.
            namesBeforeBurst.insert(line.substr(name, line.find('"', name + 8) - name));
            ++namesSpoken;
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "FindItems", "LevelScreen"}));
    EXPECT_TRUE(burst);
    EXPECT_EQ(namesBeforeBurst.size(), 12U);
    // With twelve distinct names, a repeated one would make this 13 while the set stayed at 12.
    EXPECT_EQ(namesSpoken, 12) << "each name once";
    pomvilla::stopApplication();
}

}  // namespace
