// End to end on the real assets: launch, the title, the map, level 2, the chooser, a whole match game played by
// a player that reads the board from the scene graph, Home, and the map centred on level 2 again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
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
#include "engine/texture.h"
#include "map_steps.h"
#include "path_fixture.h"
#include "shell/settings.h"
#include "shell/shuffle.h"
#include "tests/support/players/match_player.h"
#include "tests/support/settings_reset.h"

namespace {

class MatchPathTest : public e2e::PathFixture<> {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        engine::setRandomSource(engine::seededRandom(7));
    }

    static std::vector<std::string> effectsSince(engine::HeadlessHost& host, std::size_t from) {
        std::vector<std::string> files = host.audio().effectFiles();
        files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(std::min(from, files.size())));
        return files;
    }
};

TEST_F(MatchPathTest, LaunchToAFinishedMatchGameAndBackToTheMapOnLevelTwo) {
    engine::HeadlessHost host({1024, 768});
    ASSERT_NO_FATAL_FAILURE(e2e::launchToMap(host));

    // Level 2 on the map.
    std::size_t mark = host.audio().effectFiles().size();
    ASSERT_NO_FATAL_FAILURE(e2e::tapLevelOnMap(host, 2));
    host.stepFrame();  // the lift, which opens the level
    EXPECT_EQ(whichLevel, 2);
    std::vector<std::string> played = effectsSince(host, mark);
    EXPECT_NE(std::find(played.begin(), played.end(), "Lang_1_LevelName_2.mp3"), played.end());

    // The chooser opens 0.31 s later; its input opens 0.55 s after that.
    ASSERT_NO_FATAL_FAILURE(e2e::pickGameInChooser(host, "SubLevel_1.png"));
    ASSERT_TRUE(e2e::waitForScreen(host, "MatchCard", 1.2));

    // The match game, played by its scripted player: each turn names the object it matched, once.
    mark = host.audio().effectFiles().size();
    const std::vector<int> objects = players::playMatch(host);
    ASSERT_EQ(objects.size(), 12U);
    played = effectsSince(host, mark);
    for (const int object : objects) {
        const std::string voice = "Lang_1_Level_2_" + std::to_string(object) + ".mp3";
        EXPECT_EQ(std::count(played.begin(), played.end(), voice), 1) << "object " << object;
    }
    played = effectsSince(host, 0);
    EXPECT_EQ(std::count(played.begin(), played.end(), "ViewDone.mp3"), 1) << "the review starts";

    // Home, once input has opened again, returns to a fresh map centred on level 2.
    host.advance(1.0);
    engine::Node* home = e2e::findPicture(e2e::layer(), "Button_Home.png");
    ASSERT_NE(home, nullptr);
    host.tap(e2e::worldPosition(*home));
    ASSERT_TRUE(e2e::waitForScreen(host, "LevelScreen", 1.0));
    ASSERT_NO_FATAL_FAILURE(e2e::expectMapCentredOn(host, 2));
    EXPECT_EQ(whichLevel, 2);
}

/// The headless runner plays the committed script of the same path; its trace shows the screens, the twelve
/// names and the map centred on level 2 in the final dump.
TEST_F(MatchPathTest, TheHeadlessScriptPlaysTheSamePath) {
    whichLevel = 0;
    const e2e::ScriptRun run = e2e::runScript(POMVILLA_E2E_SCRIPTS "/match_level2.txt");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> screens;
    std::map<int, int> namesBeforeBurst;
    bool burst = false;
    std::string dump;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = e2e::sceneOf(line); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (line.find(R"("ev":"dump")") != std::string::npos) {
            dump = line;
        } else if (const std::string object = e2e::after(line, R"("call":"play","file":"Lang_1_Level_2_)", ".");
                   !burst && !object.empty()) {
            ++namesBeforeBurst[std::stoi(object)];
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "MatchCard", "LevelScreen"}));
    EXPECT_TRUE(burst);
    ASSERT_EQ(namesBeforeBurst.size(), 12U);
    for (const auto& [object, times] : namesBeforeBurst) {
        EXPECT_GE(object, 1);
        EXPECT_LE(object, 12);
        EXPECT_EQ(times, 1) << "object " << object;
    }
    // Level 2's place in the map plus the map's scroll offset (the scroll view's first child): the middle.
    const std::size_t scrollView = dump.find(R"("type":"ScrollView")");
    ASSERT_NE(scrollView, std::string::npos);
    const std::string containerX =
        e2e::after(dump, R"("x":)", ",", dump.find(R"("children":[{"type":"Layer")", scrollView));
    const std::string level2X = e2e::after(dump, R"("x":)", ",", dump.find(R"("file":"Level_2.png")"));
    ASSERT_FALSE(containerX.empty());
    ASSERT_FALSE(level2X.empty());
    EXPECT_NEAR(std::stod(containerX) + std::stod(level2X), 512.0, 0.5);
}

/// The trace of the match path through the headless runner, with pictures decoded ahead or not.
std::string matchPathTrace(bool decodeAhead) {
    testsupport::resetSettings();
    shuffleRandomEngine() = std::mt19937();  // both runs shuffle from the same state
    engine::TextureCache::instance().setPreloading(decodeAhead);
    const e2e::ScriptRun run = e2e::runScript(POMVILLA_E2E_SCRIPTS "/match_level2.txt");
    engine::TextureCache::instance().setPreloading(true);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.trace;
}

TEST_F(MatchPathTest, DecodingPicturesAheadChangesNothingInTheTrace) {
    const std::string ahead = matchPathTrace(true);
    const std::string onDemand = matchPathTrace(false);
    ASSERT_FALSE(ahead.empty());
    EXPECT_NE(ahead.find(R"("ev":"dump")"), std::string::npos);
    EXPECT_EQ(ahead, onDemand);
}

}  // namespace
