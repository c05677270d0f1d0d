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
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/headless/runner.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "shell/scene_routes.h"
#include "shell/settings.h"
#include "tests/support/players/match_player.h"
#include "tests/support/players/pair_player.h"
#include "tests/support/players/player_moves.h"
#include "tests/support/settings_reset.h"

namespace {

class PairPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        testsupport::resetSettings();
        engine::setRandomSource(engine::seededRandom(11));
    }
    void TearDown() override {
        pomvilla::stopApplication();
        engine::setRandomSource({});
        engine::setLogSink(previousSink_);
    }
    static std::string screen() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene == nullptr || scene->children().empty() ? "" : scene->children().front()->className();
    }
    static bool waitForScreen(engine::HeadlessHost& host, const std::string& name, double limit) {
        const double end = host.time() + limit;
        while (screen() != name && host.time() < end) {
            host.stepFrame();
        }
        return screen() == name;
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

    engine::LogSink previousSink_;
};

TEST_F(PairPathTest, MatchThenNextThenPairThenNextOnLevelFive) {
    engine::HeadlessHost host({1024, 768});
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    ASSERT_TRUE(waitForScreen(host, "LevelScreen", 12.0));
    host.advance(3.5);
    // Straight to the match game of level 5, as the chooser would start it.
    whichLevel = 5;
    engine::Director::instance().replaceScene(routes::createGameScene(routes::kMatchGame));
    ASSERT_TRUE(waitForScreen(host, "MatchCard", 0.5));
    EXPECT_EQ(players::playMatch(host).size(), 12U);
    pressButton(host, "MatchCard", "Button_Next.png");
    ASSERT_TRUE(waitForScreen(host, "PairCard", 1.0)) << "the match game's Next leads to the pairing game";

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
    ASSERT_TRUE(waitForScreen(host, next, 1.0));
    EXPECT_EQ(whichLevel, 5);
}

/// The headless runner plays the committed script: the chooser's second picture starts the pairing game, twelve
/// names are spoken once each before the burst, no wrong-put sound, and Home returns to the map.
TEST_F(PairPathTest, TheHeadlessScriptPlaysOnePairingGame) {
    whichLevel = 0;
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = POMVILLA_ASSET_DIR;
    std::istringstream noInput;
    std::ostringstream trace;
    std::ostringstream errors;
    const int status =
        engine::runHeadless({"--script", POMVILLA_E2E_SCRIPTS "/pair_level2.txt"}, noInput, trace, errors, hooks);
    ASSERT_EQ(status, 0) << errors.str();

    std::vector<std::string> screens;
    std::map<int, int> namesBeforeBurst;
    bool burst = false;
    int wrong = 0;
    const std::string sceneMarker = R"("ev":"scene","layers":[")";
    const std::string nameMarker = R"("call":"play","file":"Lang_1_Level_2_)";
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        if (const std::size_t at = line.find(sceneMarker); at != std::string::npos) {
            const std::size_t begin = at + sceneMarker.size();
            screens.push_back(line.substr(begin, line.find('"', begin) - begin));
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
