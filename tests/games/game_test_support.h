#pragma once
// The game tests use the shared scene test harness, with a session opened before each test on a level.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/node.h"
#include "engine/random.h"
#include "engine/types.h"
#include "shell/settings.h"
#include "tests/support/scene_test.h"

namespace gametest {

using namespace scenetest;  // NOLINT(google-build-using-namespace): this namespace only extends the harness

/// The harness with a session of the given window already open, level 2 chosen and a seeded random source.
class HeadlessFixture : public scenetest::SceneTest {
protected:
    explicit HeadlessFixture(engine::Size window = {1024, 768}) : window_(window) {}

    void SetUp() override {
        SceneTest::SetUp();
        useWindow(window_);
        whichLevel = 2;  // the games are played on a level
        engine::setRandomSource(engine::seededRandom(20261223));
    }

private:
    engine::Size window_;
};

/// The voice file that names object `object` of level `level`.
inline std::string voiceOf(int level, int object) {
    return "Lang_1_Level_" + std::to_string(level) + "_" + std::to_string(object) + ".mp3";
}

/// The picture a flash card carries (its first child).
inline engine::Node& pictureOf(engine::Node& card) {
    return *card.children().front();
}

/// One whole game to play: the window shape, the level and the phone settings that shape implies.
struct GameCase {
    const char* name = "";
    engine::Size window{};
    int level = 0;
    bool phone = false;
    float scale = 1.0F;
    float posChange = 0.0F;
};

inline void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.name;
}

/// Names each instantiated whole-game test after its case.
inline std::string gameCaseName(const ::testing::TestParamInfo<GameCase>& info) {
    return info.param.name;
}

/// A game's fixture opened on the window of its parameter `Case`, whose phone settings are those the case
/// names (`Case` has `window`, `phone`, `scale` and `posChange`).
template <class GameFixture, class Case>
class ShapedGameTest : public GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    ShapedGameTest() : GameFixture(ShapedGameTest::GetParam().window) {}
    void SetUp() override {
        GameFixture::SetUp();
        // The window's adaptation, applied by the fixture, is the one the case names.
        const Case& shape = ShapedGameTest::GetParam();
        EXPECT_EQ(isPhone, shape.phone);
        EXPECT_FLOAT_EQ(phoneScale, shape.scale);
        EXPECT_FLOAT_EQ(phonePosChange, shape.posChange);
    }
};

/// A game's fixture shaped by a whole-game case, with the case's level chosen.
template <class GameFixture>
class GameCaseTest : public ShapedGameTest<GameFixture, GameCase> {
protected:
    void SetUp() override {
        ShapedGameTest<GameFixture, GameCase>::SetUp();
        whichLevel = GameCaseTest::GetParam().level;
    }
};

}  // namespace gametest
