// End to end on the real assets, the whole chain of one level: launch, the map, level 2, the chooser's first
// picture, then every game played by its scripted player and left by Next (match, pair, group, find, odd one
// out), and Next after the last game back to the map centred on level 2.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "e2e_support.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "shell/settings.h"
#include "tests/support/players/find_player.h"
#include "tests/support/players/group_player.h"
#include "tests/support/players/match_player.h"
#include "tests/support/players/odd_player.h"
#include "tests/support/players/pair_player.h"
#include "tests/support/settings_reset.h"

namespace {

/// Plays the game running in `host` on `level` up to its card review; true when it got there.
using Player = std::function<bool(engine::HeadlessHost& host, int level)>;

/// The scripted player of each game, by the class name of the game's layer (from tests/support/players/).
const std::map<std::string, Player>& playersByClass() {
    static const std::map<std::string, Player> table{
        {"MatchCard",
         [](engine::HeadlessHost& host, int /*level*/) {
             const std::vector<int> matched = players::playMatch(host);
             EXPECT_EQ(matched.size(), 12U) << "matches before the review";
             return matched.size() == 12U;
         }},
        {"PairCard",
         [](engine::HeadlessHost& host, int /*level*/) {
             const std::vector<int> completed = players::playPair(host);
             EXPECT_EQ(completed.size(), 12U) << "completions before the review";
             return completed.size() == 12U;
         }},
        {"GroupCard",
         [](engine::HeadlessHost& host, int level) {
             players::GroupGameLog log;
             const bool played = players::playGroupGame(host, level, log);
             EXPECT_TRUE(log.problems.empty()) << log.problems.front();
             EXPECT_EQ(log.placedObjects.size(), 24U) << "placements before the review";
             return played;
         }},
        {"FindItems",
         [](engine::HeadlessHost& host, int /*level*/) {
             const std::vector<int> found = players::playFind(host);
             EXPECT_EQ(found.size(), 12U) << "finds before the review";
             return found.size() == 12U;
         }},
        {"OddItems",
         [](engine::HeadlessHost& host, int level) {
             const players::OddGame game = players::playOddItems(host, level);
             EXPECT_TRUE(game.failure.empty()) << game.failure;
             return game.failure.empty();
         }},
    };
    return table;
}

/// The games in the order Next leads through them.
const std::vector<std::string> kChain{"MatchCard", "PairCard", "GroupCard", "FindItems", "OddItems"};

class ChainPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        testsupport::resetSettings();
        engine::setRandomSource(engine::seededRandom(5));
    }
    void TearDown() override {
        pomvilla::stopApplication();
        engine::setRandomSource({});
        engine::setLogSink(previousSink_);
    }

    /// Waits until Next shows and answers (Home at 255), then presses it.
    static bool pressNext(engine::HeadlessHost& host) {
        engine::Node* home = e2e::findPicture(e2e::layer(), "Button_Home.png");
        engine::Node* next = e2e::findPicture(e2e::layer(), "Button_Next.png");
        if (home == nullptr || next == nullptr) {
            return false;
        }
        const double limit = host.time() + 2.0;
        while ((home->opacity() != 255 || next->opacity() != 255) && host.time() < limit) {
            host.stepFrame();
        }
        if (home->opacity() != 255 || next->opacity() != 255) {
            return false;
        }
        host.tap(e2e::worldPosition(*next));
        return true;
    }

    engine::LogSink previousSink_;
};

TEST_F(ChainPathTest, EveryGameOfLevelTwoInTurnThenNextBackToTheMap) {
    constexpr int kLevel = 2;
    engine::HeadlessHost host({1024, 768});
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    ASSERT_TRUE(e2e::waitForScreen(host, "LevelScreen", 12.0)) << "the title hands over to the map";
    host.advance(3.5);  // the mascot's greeting ends with the map on level 1
    engine::Node* level = e2e::findPicture(e2e::layer(), "Level_2.png");
    ASSERT_NE(level, nullptr);
    host.tap(e2e::worldPosition(*level));
    host.advance(0.35);
    engine::Node* firstChoice = e2e::findPicture(e2e::layer(), "SubLevel_1.png");
    ASSERT_NE(firstChoice, nullptr) << "the game chooser is open";
    host.advance(0.6);
    host.tap(e2e::worldPosition(*firstChoice));

    for (const std::string& game : kChain) {
        ASSERT_TRUE(e2e::waitForScreen(host, game, 1.5)) << "expected " << game << ", running " << e2e::screen();
        const auto player = playersByClass().find(game);
        ASSERT_NE(player, playersByClass().end()) << "no scripted player for " << game;
        ASSERT_TRUE(player->second(host, kLevel)) << game;
        EXPECT_EQ(whichLevel, kLevel) << game;
        ASSERT_TRUE(pressNext(host)) << "Next after " << game;
    }
    ASSERT_TRUE(e2e::waitForScreen(host, "LevelScreen", 1.0)) << "Next after the last game leads to the map";
    host.stepFrame();
    level = e2e::findPicture(e2e::layer(), "Level_2.png");
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(e2e::worldPosition(*level).x, 512.0F, 0.5F) << "level 2 is in the middle of the view";
    EXPECT_EQ(whichLevel, kLevel);
}

}  // namespace
