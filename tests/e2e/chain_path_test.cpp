// End to end on the real assets, the whole chain of one level: launch, the map, level 2, the chooser's first
// picture, then every game played by its scripted player and left by Next (match, pair, group, find, odd one
// out), and Next after the last game back to the map centred on level 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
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
#include "engine/headless/runner.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sound/pcm_sound.h"
#include "engine/sound/sound_bank.h"
#include "map_steps.h"
#include "path_fixture.h"
#include "shell/settings.h"
#include "shell/shuffle.h"
#include "tests/support/players/find_player.h"
#include "tests/support/players/group_player.h"
#include "tests/support/players/match_player.h"
#include "tests/support/players/odd_player.h"
#include "tests/support/players/pair_player.h"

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

/// The seed of the chain's random source, in the test and in its script.
constexpr std::uint32_t kSeed = 5;

/// Writes every touch a player gives the host as a line of a headless runner script ("at T down X Y", with the
/// finger after Y when it is not 0), with times and points printed so that they read back as the same numbers.
class ScriptRecorder {
public:
    explicit ScriptRecorder(engine::HeadlessHost& host) {
        host.recordTouches([this](const engine::HeadlessHost::GivenTouch& touch) { add(touch); });
    }
    void add(const engine::HeadlessHost::GivenTouch& touch) {
        const char* word = touch.phase == engine::TouchPhase::Down   ? "down"
                           : touch.phase == engine::TouchPhase::Move ? "move"
                           : touch.phase == engine::TouchPhase::Up   ? "up"
                                                                     : "cancel";
        std::array<char, 128> line{};
        std::snprintf(line.data(), line.size(), "at %.17g %s %.9g %.9g", touch.time, word,
                      static_cast<double>(touch.design.x), static_cast<double>(touch.design.y));
        lines_ += line.data();
        lines_ += touch.finger != 0 ? " " + std::to_string(touch.finger) + "\n" : "\n";
    }
    [[nodiscard]] const std::string& lines() const { return lines_; }

private:
    std::string lines_;
};

/// The committed script of the chain (written by the chain test, see below).
constexpr const char* kChainScript = POMVILLA_E2E_SCRIPTS "/chain_level2.txt";

/// The games in the order Next leads through them.
const std::vector<std::string> kChain{"MatchCard", "PairCard", "GroupCard", "FindItems", "OddItems"};

class ChainPathTest : public e2e::PathFixture<> {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        shuffleRandomEngine() = std::mt19937();  // as in a fresh runner process
        engine::setRandomSource(engine::seededRandom(kSeed));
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
};

/// Plays the whole chain of `level` in `host` from launch, each game by its scripted player, and Next back to
/// the map.
void playChain(engine::HeadlessHost& host, int level, const std::function<bool(engine::HeadlessHost&)>& next) {
    ASSERT_NO_FATAL_FAILURE(e2e::launchToMap(host));
    ASSERT_NO_FATAL_FAILURE(e2e::tapLevelOnMap(host, level));
    ASSERT_NO_FATAL_FAILURE(e2e::pickGameInChooser(host, "SubLevel_1.png"));
    for (const std::string& game : kChain) {
        ASSERT_TRUE(e2e::waitForScreen(host, game, 1.5)) << "expected " << game << ", running " << e2e::screen();
        const auto player = playersByClass().find(game);
        ASSERT_NE(player, playersByClass().end()) << "no scripted player for " << game;
        ASSERT_TRUE(player->second(host, level)) << game;
        ASSERT_TRUE(next(host)) << "Next after " << game;
    }
    ASSERT_TRUE(e2e::waitForScreen(host, "LevelScreen", 1.0)) << "Next after the last game leads to the map";
}

/// The levels whose chain is played by a player that waits for every name to end before its next touch, so
/// that each name can be heard on its own in the mix (tools/content/hearing.py listens to them).
class ListeningChainTest : public ChainPathTest, public ::testing::WithParamInterface<int> {};

// With POMVILLA_WRITE_LISTENING_SCRIPTS=DIR set, each level's touches are written to DIR/listen_levelN.txt:
// that is how tests/e2e/scripts/listen_level*.txt are made again after a change to a game.
TEST_P(ListeningChainTest, EveryGameWaitingForEachNameToEnd) {
    const int level = GetParam();
    engine::HeadlessHost host({1024, 768});
    engine::SoundBank sounds;
    host.audio().soundSeconds = [&sounds](const std::string& file) {
        const auto sound = sounds.effect(file);
        return sound ? static_cast<double>(sound->frames()) / engine::PcmFormat::kRate : -1.0;
    };
    host.holdTouchesWhile([&host] { return host.audio().nameSounding(); });
    const ScriptRecorder recorder(host);
    ASSERT_NO_FATAL_FAILURE(playChain(host, level, pressNext));
    ASSERT_NO_FATAL_FAILURE(e2e::expectMapCentredOn(host, level));
    // Every name of the chain was spoken: twelve in each of match, pairing and find, twenty-four in grouping.
    std::size_t names = 0;
    for (const engine::AudioCall& c : host.audio().calls()) {
        names += c.call == "play" && c.name ? 1 : 0;
    }
    EXPECT_GE(names, 60U);

    if (const char* dir = std::getenv("POMVILLA_WRITE_LISTENING_SCRIPTS")) {
        const std::string path = std::string(dir) + "/listen_level" + std::to_string(level) + ".txt";
        std::ofstream script(path);
        char end[64];
        std::snprintf(end, sizeof end, "at %.3f quit\n", host.time() + 1.0);
        script << "# The whole chain on level " << level
               << ", played by the chain test's players waiting for every name to end\n"
                  "# before the next touch (tests/e2e/chain_path_test.cpp), for hearing the names in the mix.\n"
                  "# Made again with POMVILLA_WRITE_LISTENING_SCRIPTS=DIR e2e_tests "
                  "--gtest_filter='*Listening*'.\n"
               << "window 1024 768\nseed " << kSeed << "\n"
               << recorder.lines() << end;
        ASSERT_TRUE(script.good()) << "writing " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ListeningChainTest, ::testing::Values(2, 5, 9, 13));

// With POMVILLA_WRITE_CHAIN_SCRIPT=FILE set, the touches of this run are written to FILE as a headless runner
// script: that is how tests/e2e/scripts/chain_level2.txt is made again after a change to a game.
TEST_F(ChainPathTest, EveryGameOfLevelTwoInTurnThenNextBackToTheMap) {
    constexpr int kLevel = 2;
    engine::HeadlessHost host({1024, 768});
    const ScriptRecorder recorder(host);
    ASSERT_NO_FATAL_FAILURE(e2e::launchToMap(host));
    ASSERT_NO_FATAL_FAILURE(e2e::tapLevelOnMap(host, 2));
    ASSERT_NO_FATAL_FAILURE(e2e::pickGameInChooser(host, "SubLevel_1.png"));

    for (const std::string& game : kChain) {
        ASSERT_TRUE(e2e::waitForScreen(host, game, 1.5)) << "expected " << game << ", running " << e2e::screen();
        const auto player = playersByClass().find(game);
        ASSERT_NE(player, playersByClass().end()) << "no scripted player for " << game;
        ASSERT_TRUE(player->second(host, kLevel)) << game;
        EXPECT_EQ(whichLevel, kLevel) << game;
        ASSERT_TRUE(pressNext(host)) << "Next after " << game;
    }
    ASSERT_TRUE(e2e::waitForScreen(host, "LevelScreen", 1.0)) << "Next after the last game leads to the map";
    ASSERT_NO_FATAL_FAILURE(e2e::expectMapCentredOn(host, 2));
    EXPECT_EQ(whichLevel, kLevel);

    if (const char* out = std::getenv("POMVILLA_WRITE_CHAIN_SCRIPT")) {
        std::ofstream script(out);
        char end[64];
        std::snprintf(end, sizeof end, "at %.3f dump\nat %.3f quit\n", host.time() + 1.0, host.time() + 1.5);
        script << "# The whole chain on level 2, written by the chain test (tests/e2e/chain_path_test.cpp) from its\n"
                  "# players' touches: the map, level 2, the chooser's first picture, then match, pair, group, find\n"
                  "# and odd one out, each played to its review and left by Next, and Next back to the map.\n"
                  "# Made again with POMVILLA_WRITE_CHAIN_SCRIPT=FILE e2e_tests --gtest_filter='ChainPath*Every*'.\n"
               << "window 1024 768\nseed " << kSeed << "\n"
               << recorder.lines() << end;
        ASSERT_TRUE(script.good()) << "writing " << out;
    }
}

/// The headless runner plays the committed script of the chain: its trace shows the title, the map, the five
/// games in chain order and the map again, twelve names of level 2 spoken in each of the first four games, and
/// the map centred on level 2 in the final dump.
TEST_F(ChainPathTest, TheHeadlessScriptPlaysTheWholeChain) {
    const e2e::ScriptRun run = e2e::runScript(kChainScript);
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> screens;
    std::map<std::string, int> namesByGame;
    std::string dump;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = e2e::sceneOf(line); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("ev":"dump")") != std::string::npos) {
            dump = line;
        } else if (line.find(R"("call":"play","file":"Lang_1_Level_2_)") != std::string::npos &&
                   line.find("Intro") == std::string::npos && !screens.empty()) {
            ++namesByGame[screens.back()];
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "MatchCard", "PairCard", "GroupCard",
                                                 "FindItems", "OddItems", "LevelScreen"}));
    EXPECT_GE(namesByGame["MatchCard"], 12);
    EXPECT_GE(namesByGame["PairCard"], 12);
    EXPECT_GE(namesByGame["GroupCard"], 24);
    EXPECT_GE(namesByGame["FindItems"], 12);
    // The map centred on level 2: its place in the map plus the map's scroll offset is the middle.
    const std::size_t scrollView = dump.find(R"("type":"ScrollView")");
    ASSERT_NE(scrollView, std::string::npos);
    const std::size_t container = dump.find(R"("children":[{"type":"Layer")", scrollView);
    const std::size_t level2 = dump.find(R"("file":"Level_2.png")");
    ASSERT_NE(container, std::string::npos);
    ASSERT_NE(level2, std::string::npos);
    const auto xAfter = [&dump](std::size_t from) {
        const std::size_t at = dump.find(R"("x":)", from) + 4;
        return std::stod(dump.substr(at, dump.find(',', at) - at));
    };
    EXPECT_NEAR(xAfter(container) + xAfter(level2), 512.0, 0.5);
}

}  // namespace
