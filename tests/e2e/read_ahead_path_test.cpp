// Reading ahead on the real path (title, map, chooser, match game, review, map): every screen change finds the
// pictures of the screen it brings already decoded, so none is decoded on the game thread as that screen is
// built, and what the screens hold is the same as when every picture is decoded on demand.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/random.h"
#include "engine/scene_dump.h"
#include "engine/texture.h"
#include "map_steps.h"
#include "path_fixture.h"
#include "shell/preload_plan.h"
#include "shell/shuffle.h"
#include "tests/support/players/match_player.h"

namespace {

using engine::TextureCache;

/// Room for about one screen's pictures.
constexpr std::size_t kSmallBudgetBytes = std::size_t{4} * 1024 * 1024;
/// Frames after a change in which the new screen is built and shows its first pictures.
constexpr int kFramesAfterChange = 6;

class ReadAheadPathTest : public e2e::PathFixture<> {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        engine::setRandomSource(engine::seededRandom(7));
        shuffleRandomEngine() = std::mt19937();
    }
    void TearDown() override {
        TextureCache::instance().setPreloading(true);
        TextureCache::instance().setBudget(TextureCache::kDefaultBudgetBytes);
        PathFixture::TearDown();
    }

    /// Lets the workers finish what the waiting screen asked for, and the cache take it in a frame at a time: the
    /// read-ahead a real session gets from the second or more every screen waits, without racing the clock.
    static void settle(engine::HeadlessHost& host) {
        for (int i = 0; i < 3; ++i) {
            TextureCache::instance().waitForPreloads();
            host.stepFrame();
        }
    }

    /// Waits for screen `name` and the frames that build and first draw it; returns the pictures decoded on the
    /// game thread meanwhile.
    static std::uint64_t decodedOnTheWayTo(engine::HeadlessHost& host, const std::string& name, double limit) {
        const std::uint64_t before = TextureCache::instance().decodedOnRequest();
        EXPECT_TRUE(e2e::waitForScreen(host, name, limit)) << name;
        for (int i = 0; i < kFramesAfterChange; ++i) {
            host.stepFrame();
        }
        return TextureCache::instance().decodedOnRequest() - before;
    }

    static void expectCached(const std::vector<std::string>& pictures) {
        for (const std::string& picture : pictures) {
            EXPECT_TRUE(TextureCache::instance().contains(picture)) << picture;
        }
    }
};

TEST_F(ReadAheadPathTest, EveryChangeFindsTheNextScreensPicturesDecodedAhead) {
    // A cache with little room, as on a small phone: a screen's pictures leave it once the screen has gone, so
    // coming back to the map needs its pictures read ahead again.
    TextureCache::instance().setBudget(kSmallBudgetBytes);
    engine::HeadlessHost host({1024, 768});
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());

    // The title waves from 4.6 s and hands over to the map at 9.2 s.
    host.advanceTo(8.5);
    settle(host);
    expectCached(preloadplan::levelMapPictures());
    EXPECT_EQ(decodedOnTheWayTo(host, "LevelScreen", 1.0), 0U) << "the map, Level_BG.jpg among its pictures";

    // The map greets, then waits for a level: the chooser opens 0.31 s after the tap.
    host.advance(3.5);
    settle(host);
    expectCached(preloadplan::chooserPictures());
    std::uint64_t before = TextureCache::instance().decodedOnRequest();
    ASSERT_NO_FATAL_FAILURE(e2e::tapLevelOnMap(host, 2));
    host.advance(0.4);
    engine::Node* match = e2e::findPicture(e2e::layer(), "SubLevel_1.png");
    ASSERT_NE(match, nullptr) << "the chooser is open";
    EXPECT_EQ(TextureCache::instance().decodedOnRequest() - before, 0U) << "the chooser";

    // The match game starts a second after its picture is tapped.
    host.advance(0.6);
    host.tap(e2e::worldPosition(*match));
    host.advance(0.5);
    settle(host);
    expectCached(preloadplan::gamePictures(2));
    EXPECT_EQ(decodedOnTheWayTo(host, "MatchCard", 1.0), 0U) << "the match game";

    // The game and its review read the map ahead; Home brings it back.
    ASSERT_EQ(players::playMatch(host).size(), 12U);
    host.advance(1.0);
    settle(host);
    expectCached(preloadplan::levelMapPictures());
    engine::Node* home = e2e::findPicture(e2e::layer(), "Button_Home.png");
    ASSERT_NE(home, nullptr);
    host.tap(e2e::worldPosition(*home));
    EXPECT_EQ(decodedOnTheWayTo(host, "LevelScreen", 1.0), 0U) << "the map again";
}

/// The running scene, dumped at each screen of the path, played the same way each time.
std::vector<std::string> dumpsAlongThePath(bool readAhead) {
    testsupport::resetSettings();
    engine::setRandomSource(engine::seededRandom(7));
    shuffleRandomEngine() = std::mt19937();
    TextureCache::instance().setPreloading(readAhead);
    std::vector<std::string> dumps;
    const auto dump = [&dumps] {
        if (const engine::Scene* scene = engine::Director::instance().runningScene()) {
            dumps.push_back(engine::dumpNodeJson(*scene));
        }
    };
    {
        engine::HeadlessHost host({1024, 768});
        e2e::launchToMap(host);
        dump();
        e2e::tapLevelOnMap(host, 2);
        host.advance(0.4);
        dump();
        e2e::pickGameInChooser(host, "SubLevel_1.png");
        e2e::waitForScreen(host, "MatchCard", 1.2);
        host.advance(1.2);
        dump();
        players::playMatch(host);
        host.advance(1.0);
        dump();
        pomvilla::stopApplication();
    }
    TextureCache::instance().setPreloading(true);
    return dumps;
}

TEST_F(ReadAheadPathTest, ReadingAheadChangesNothingTheScreensHold) {
    const std::vector<std::string> ahead = dumpsAlongThePath(true);
    const std::vector<std::string> onDemand = dumpsAlongThePath(false);
    ASSERT_EQ(ahead.size(), 4U);
    EXPECT_EQ(ahead, onDemand);
}

}  // namespace
