#pragma once
// The game tests use the shared scene test harness, with a session opened before each test on a level.

#include <gtest/gtest.h>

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

}  // namespace gametest
