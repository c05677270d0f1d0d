// End to end on the real assets: launch, the map, level 2, the chooser's fifth picture, a whole odd-one-out game
// played by the scripted player, the review, Next and the map centred on level 2 again; and the committed
// headless script of the same path.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "e2e_support.h"
#include "engine/assets.h"
#include "engine/headless/runner.h"
#include "engine/log.h"
#include "engine/random.h"
#include "map_steps.h"
#include "path_fixture.h"
#include "shell/settings.h"
#include "tests/support/players/odd_player.h"

namespace {

class OddPathTest : public e2e::PathFixture<> {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        engine::setRandomSource(engine::seededRandom(11));
    }
};

TEST_F(OddPathTest, LaunchToAFinishedOddOneOutGameAndNextBackToTheMapOnLevelTwo) {
    engine::HeadlessHost host({1024, 768});
    ASSERT_NO_FATAL_FAILURE(e2e::launchToMap(host));
    ASSERT_NO_FATAL_FAILURE(e2e::tapLevelOnMap(host, 2));
    ASSERT_NO_FATAL_FAILURE(e2e::pickGameInChooser(host, "SubLevel_5.png"));
    ASSERT_TRUE(e2e::waitForScreen(host, "OddItems", 1.2));

    const players::OddGame game = players::playOddItems(host, 2);
    ASSERT_TRUE(game.failure.empty()) << game.failure;
    EXPECT_EQ(game.deals.size(), 8U);

    engine::Node* next = e2e::findPicture(e2e::layer(), "Button_Next.png");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->opacity(), 255);
    host.tap(e2e::worldPosition(*next));
    ASSERT_TRUE(e2e::waitForScreen(host, "LevelScreen", 1.0)) << "Next after the last game leads to the map";
    ASSERT_NO_FATAL_FAILURE(e2e::expectMapCentredOn(host, 2));
    EXPECT_EQ(whichLevel, 2);
}

/// The runner plays the committed script: eight answers, each in the voice of an object of another level (never
/// 2, never 13), the burst, Next and the map centred on level 2 in the final dump.
TEST_F(OddPathTest, TheHeadlessScriptPlaysTheSamePath) {
    whichLevel = 0;
    const e2e::ScriptRun run = e2e::runScript(POMVILLA_E2E_SCRIPTS "/odd_level2.txt");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> screens;
    std::vector<int> answerLevels;
    int wrongTaps = 0;
    bool burst = false;
    std::string dump;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = e2e::sceneOf(line); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (line.find(R"("file":"WrongPut.mp3")") != std::string::npos) {
            ++wrongTaps;
        } else if (line.find(R"("ev":"dump")") != std::string::npos) {
            dump = line;
        } else if (const std::string level = e2e::after(line, R"("call":"play","file":"Lang_1_Level_)", "_");
                   !burst && !level.empty() && line.find("Intro") == std::string::npos) {
            answerLevels.push_back(std::stoi(level));
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "OddItems", "LevelScreen"}));
    EXPECT_TRUE(burst);
    ASSERT_EQ(answerLevels.size(), 8U) << "one name per deal: the odd card's";
    for (const int level : answerLevels) {
        EXPECT_NE(level, 2);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 12);
    }
    EXPECT_LE(wrongTaps, 24) << "at most the three level cards of each deal";
    EXPECT_NEAR(e2e::mapPlaceOfLevel(dump, 2), 512.0, 0.5);
}

}  // namespace
