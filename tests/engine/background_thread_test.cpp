// Read-ahead workers run in the idle class, below the drawing: the call lowers only the thread that makes it,
// and the picture and sound workers make it before they decode anything.

#include "engine/background_thread.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/sound/sound_bank.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "sound_fixtures.h"

namespace enginetest {
namespace {

/// Threads of this process now in the idle class, read from the kernel's list of the process's threads.
int idleThreads() {
    int idle = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t tid = std::stoi(entry.path().filename().string());
        idle += sched_getscheduler(tid) == SCHED_IDLE ? 1 : 0;
    }
    return idle;
}

TEST(BackgroundThread, OnlyTheCallingThreadIsLowered) {
    int lowered = -1;
    bool result = false;
    std::thread worker([&] {
        result = engine::runThisThreadInBackground();
        lowered = sched_getscheduler(0);
    });
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(lowered, SCHED_IDLE);
    EXPECT_NE(sched_getscheduler(0), SCHED_IDLE) << "the caller of the thread keeps its class";
}

class ReadAheadWorkersTest : public EngineTest {};

TEST_F(ReadAheadWorkersTest, ThePictureAndSoundWorkersRunInTheIdleClass) {
    const soundtest::ScratchAssets scratch;
    scratch.copy("Level_BG.jpg", "Level_BG.jpg");
    scratch.copy("TapItem.mp3", "TapItem.mp3");
    const int before = idleThreads();
    engine::TextureCache::instance().preload({"Level_BG.jpg"});
    engine::TextureCache::instance().waitForPreloads();
    EXPECT_EQ(idleThreads(), before + 2) << "both picture workers";
    engine::SoundBank bank;
    bank.preload({"TapItem.mp3"});
    bank.waitForPreloads();
    EXPECT_EQ(idleThreads(), before + 3) << "and the sound worker";
    bank.clear();
    engine::TextureCache::instance().clear();
    EXPECT_EQ(idleThreads(), before) << "stopped with their wishes";
}

}  // namespace
}  // namespace enginetest
