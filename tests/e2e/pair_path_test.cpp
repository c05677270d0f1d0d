// End to end on the real assets: the pairing game reached from the chooser and from the match game's Next,
// played by the scripted players, and the committed headless script of one pairing game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
#include "map_steps.h"
#include "path_fixture.h"
#include "shell/scene_routes.h"
#include "shell/settings.h"
#include "tests/support/players/match_player.h"
#include "tests/support/players/pair_player.h"
#include "tests/support/players/player_moves.h"

namespace {

class PairPathTest : public e2e::PathFixture<> {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        engine::setRandomSource(engine::seededRandom(11));
    }
    /// Taps a frame button of the running game once its input is open.
    static void pressButton(engine::HeadlessHost& host, const std::string& className, const std::string& file) {
        engine::Node* game = players::runningGame(host, className);
        ASSERT_NE(game, nullptr) << className;
        ASSERT_TRUE(players::waitForInput(host, *game, 2.0));
        engine::Sprite* button = players::childShowing(*game, file);
        ASSERT_NE(button, nullptr) << file;
        host.tap(players::worldPositionOf(*button));
    }
};

TEST_F(PairPathTest, MatchThenNextThenPairThenNextOnLevelFive) {
    engine::HeadlessHost host({1024, 768});
    ASSERT_NO_FATAL_FAILURE(e2e::launchToMap(host));
    // Straight to the match game of level 5, as the chooser would start it.
    whichLevel = 5;
    engine::Director::instance().replaceScene(routes::createGameScene(routes::kMatchGame));
    ASSERT_TRUE(e2e::waitForScreen(host, "MatchCard", 0.5));
    EXPECT_EQ(players::playMatch(host).size(), 12U);
    pressButton(host, "MatchCard", "Button_Next.png");
    ASSERT_TRUE(e2e::waitForScreen(host, "PairCard", 1.0)) << "the match game's Next leads to the pairing game";

    const std::size_t mark = host.audio().effectFiles().size();
    const std::vector<int> objects = players::playPair(host);
    ASSERT_EQ(objects.size(), 12U);
    EXPECT_EQ(std::set<int>(objects.begin(), objects.end()).size(), 12U);
    std::vector<std::string> played = host.audio().effectFiles();
    played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(mark));
    for (const int object : objects) {
        EXPECT_EQ(std::count(played.begin(), played.end(), "Lang_1_Level_5_" + std::to_string(object) + ".mp3"), 1);
    }
    EXPECT_EQ(std::count(played.begin(), played.end(), "ViewDone.mp3"), 1);
    pressButton(host, "PairCard", "Button_Next.png");
    const std::string next = "GroupCard";
    ASSERT_TRUE(e2e::waitForScreen(host, next, 1.0));
    EXPECT_EQ(whichLevel, 5);
}

/// The headless runner plays the committed script: the chooser's second picture starts the pairing game, twelve
/// names are spoken once each before the burst, no wrong-put sound, and Home returns to the map.
TEST_F(PairPathTest, TheHeadlessScriptPlaysOnePairingGame) {
    whichLevel = 0;
    const e2e::ScriptRun run = e2e::runScript(POMVILLA_E2E_SCRIPTS "/pair_level2.txt");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> screens;
    std::map<int, int> namesBeforeBurst;
    bool burst = false;
    int wrong = 0;
    const std::string nameMarker = R"("call":"play","file":"Lang_1_Level_2_)";
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = e2e::sceneOf(line); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (line.find(R"("file":"WrongPut.mp3")") != std::string::npos) {
            ++wrong;
        } else if (const std::size_t name = line.find(nameMarker); name != std::string::npos && !burst) {
            const std::string object = line.substr(name + nameMarker.size());
            if (std::isdigit(static_cast<unsigned char>(object.front())) != 0) {
                ++namesBeforeBurst[std::stoi(object)];
            }
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "PairCard", "LevelScreen"}));
    EXPECT_TRUE(burst);
    EXPECT_EQ(wrong, 0);
    ASSERT_EQ(namesBeforeBurst.size(), 12U);
    for (const auto& [object, times] : namesBeforeBurst) {
        EXPECT_GE(object, 1);
        EXPECT_LE(object, 12);
        EXPECT_EQ(times, 1) << "object " << object;
    }
}

}  // namespace
