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
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/headless/runner.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "shell/settings.h"
#include "shell/shuffle.h"
#include "tests/support/players/match_player.h"
#include "tests/support/settings_reset.h"

namespace {

/// The first node under `root` (depth first) for which `match` holds.
engine::Node* findNode(engine::Node& root, const std::function<bool(const engine::Node&)>& match) {
    if (match(root)) {
        return &root;
    }
    for (const engine::Ref<engine::Node>& child : root.children()) {
        if (engine::Node* found = findNode(*child, match)) {
            return found;
        }
    }
    return nullptr;
}

engine::Node* findPicture(engine::Node& root, const std::string& file) {
    return findNode(root, [&](const engine::Node& n) { return n.kind() == "Sprite" && n.fileName() == file; });
}

/// The text after the first `marker` at or after `from` in `line`, up to the next `end` ("" if absent).
std::string after(const std::string& line, const std::string& marker, const std::string& end, std::size_t from = 0) {
    const std::size_t at = line.find(marker, from);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + marker.size();
    return line.substr(begin, line.find_first_of(end, begin) - begin);
}

engine::Vec2 worldPosition(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

class MatchPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        testsupport::resetSettings();
        engine::setRandomSource(engine::seededRandom(7));
    }
    void TearDown() override {
        pomvilla::stopApplication();
        engine::setRandomSource({});
        engine::setLogSink(previousSink_);
    }

    /// The class name of the running scene's layer.
    static std::string screen() {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene == nullptr || scene->children().empty() ? "" : scene->children().front()->className();
    }
    /// Advances frame by frame until `screen()` is `name`, at most `limit` seconds.
    static bool waitForScreen(engine::HeadlessHost& host, const std::string& name, double limit) {
        const double end = host.time() + limit;
        while (screen() != name && host.time() < end) {
            host.stepFrame();
        }
        return screen() == name;
    }
    static engine::Node& layer() { return *engine::Director::instance().runningScene()->children().front(); }
    static std::vector<std::string> effectsSince(engine::HeadlessHost& host, std::size_t from) {
        std::vector<std::string> files = host.audio().effectFiles();
        files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(std::min(from, files.size())));
        return files;
    }

    engine::LogSink previousSink_;
};

TEST_F(MatchPathTest, LaunchToAFinishedMatchGameAndBackToTheMapOnLevelTwo) {
    engine::HeadlessHost host({1024, 768});
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    ASSERT_TRUE(waitForScreen(host, "LevelScreen", 12.0)) << "the title hands over to the map";
    host.advance(3.5);  // the mascot's greeting ends with the map on level 1

    // Level 2 on the map.
    engine::Node* level2 = findPicture(layer(), "Level_2.png");
    ASSERT_NE(level2, nullptr);
    std::size_t mark = host.audio().effectFiles().size();
    host.tap(worldPosition(*level2));
    host.stepFrame();  // the lift, which opens the level
    EXPECT_EQ(whichLevel, 2);
    std::vector<std::string> played = effectsSince(host, mark);
    EXPECT_NE(std::find(played.begin(), played.end(), "Lang_1_LevelName_2.mp3"), played.end());

    // The chooser opens 0.31 s later; its input opens 0.55 s after that.
    host.advance(0.35);
    engine::Node* matchChoice = findPicture(layer(), "SubLevel_1.png");
    ASSERT_NE(matchChoice, nullptr) << "the game chooser is open";
    host.advance(0.6);
    host.tap(worldPosition(*matchChoice));
    ASSERT_TRUE(waitForScreen(host, "MatchCard", 1.2));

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
    engine::Node* home = findPicture(layer(), "Button_Home.png");
    ASSERT_NE(home, nullptr);
    host.tap(worldPosition(*home));
    ASSERT_TRUE(waitForScreen(host, "LevelScreen", 1.0));
    host.stepFrame();
    level2 = findPicture(layer(), "Level_2.png");
    ASSERT_NE(level2, nullptr);
    EXPECT_NEAR(worldPosition(*level2).x, 512.0F, 0.5F) << "level 2 is in the middle of the view";
    EXPECT_EQ(whichLevel, 2);
}

/// The headless runner plays the committed script of the same path; its trace shows the screens, the twelve
/// names and the map centred on level 2 in the final dump.
TEST_F(MatchPathTest, TheHeadlessScriptPlaysTheSamePath) {
    whichLevel = 0;
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = POMVILLA_ASSET_DIR;
    std::istringstream noInput;
    std::ostringstream trace;
    std::ostringstream errors;
    const int status =
        engine::runHeadless({"--script", POMVILLA_E2E_SCRIPTS "/match_level2.txt"}, noInput, trace, errors, hooks);
    ASSERT_EQ(status, 0) << errors.str();

    std::vector<std::string> screens;
    std::map<int, int> namesBeforeBurst;
    bool burst = false;
    std::string dump;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = after(line, R"("ev":"scene","layers":[")", "\""); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (line.find(R"("ev":"dump")") != std::string::npos) {
            dump = line;
        } else if (const std::string object = after(line, R"("call":"play","file":"Lang_1_Level_2_)", ".");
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
    const std::string containerX = after(dump, R"("x":)", ",", dump.find(R"("children":[{"type":"Layer")", scrollView));
    const std::string level2X = after(dump, R"("x":)", ",", dump.find(R"("file":"Level_2.png")"));
    ASSERT_FALSE(containerX.empty());
    ASSERT_FALSE(level2X.empty());
    EXPECT_NEAR(std::stod(containerX) + std::stod(level2X), 512.0, 0.5);
}

/// The trace of the match path through the headless runner, with pictures decoded ahead or not.
std::string matchPathTrace(bool decodeAhead) {
    testsupport::resetSettings();
    shuffleRandomEngine() = std::mt19937();  // both runs shuffle from the same state
    engine::TextureCache::instance().setPreloading(decodeAhead);
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = POMVILLA_ASSET_DIR;
    std::istringstream noInput;
    std::ostringstream trace;
    std::ostringstream errors;
    const int status =
        engine::runHeadless({"--script", POMVILLA_E2E_SCRIPTS "/match_level2.txt"}, noInput, trace, errors, hooks);
    engine::TextureCache::instance().setPreloading(true);
    EXPECT_EQ(status, 0) << errors.str();
    return trace.str();
}

TEST_F(MatchPathTest, DecodingPicturesAheadChangesNothingInTheTrace) {
    const std::string ahead = matchPathTrace(true);
    const std::string onDemand = matchPathTrace(false);
    ASSERT_FALSE(ahead.empty());
    EXPECT_NE(ahead.find(R"("ev":"dump")"), std::string::npos);
    EXPECT_EQ(ahead, onDemand);
}

}  // namespace
