// End to end on the real assets: the headless runner plays the committed script of a whole grouping game on
// level 2, from launch through the map and the chooser to the card review and back to the map.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "e2e_support.h"
#include "engine/headless/runner.h"
#include "engine/log.h"
#include "engine/random.h"
#include "path_fixture.h"

namespace {

class GroupPathTest : public e2e::PathFixture<> {};

TEST_F(GroupPathTest, TheHeadlessScriptSortsSixObjectsFourCardsEachAndReturnsToTheMap) {
    const e2e::ScriptRun run = e2e::runScript(POMVILLA_E2E_SCRIPTS "/group_level2.txt");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> screens;
    std::map<int, int> namesBeforeBurst;
    int wrong = 0;
    bool burst = false;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = e2e::sceneOf(line); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (line.find(R"("file":"WrongPut.mp3")") != std::string::npos) {
            ++wrong;
        } else if (const std::string object = e2e::after(line, R"("call":"play","file":"Lang_1_Level_2_)", ".");
                   !burst && !object.empty() && object != "Intro") {
            ++namesBeforeBurst[std::stoi(object)];
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "GroupCard", "LevelScreen"}));
    EXPECT_TRUE(burst) << "the card review starts after the third turn";
    EXPECT_EQ(wrong, 0) << "passing over the other places is not a wrong move";
    ASSERT_EQ(namesBeforeBurst.size(), 6U) << "six of the level's twelve objects";
    for (const auto& [object, times] : namesBeforeBurst) {
        EXPECT_GE(object, 1);
        EXPECT_LE(object, 12);
        EXPECT_EQ(times, 4) << "object " << object;
    }
}

}  // namespace
