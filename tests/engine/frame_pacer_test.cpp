// Game steps per drawn frame: one per refresh at 60 Hz whatever the jitter, every other one at 120 Hz,
// catching up (within a cap) when drawing is slow, and no race after a stall.

#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kInterval = 1.0 / 60.0;

/// Animation frame timestamps (seconds) in; the game frames run on each out.
std::vector<int> framesFor(const std::vector<double>& stamps) {
    engine::FramePacer pacer(kInterval);
    std::vector<int> out;
    out.reserve(stamps.size());
    for (const double t : stamps) {
        out.push_back(pacer.stepsAt(t));
    }
    return out;
}

/// Timestamps every `period` seconds from 10 s, each shifted by the repeating `jitter` (seconds).
std::vector<double> stamps(int count, double period, const std::vector<double>& jitter = {0.0}) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back(10.0 + i * period + jitter[static_cast<std::size_t>(i) % jitter.size()]);
    }
    return out;
}

int total(const std::vector<int>& frames) {
    int sum = 0;
    for (const int f : frames) {
        sum += f;
    }
    return sum;
}

TEST(FramePacer, SixtyHertzRunsExactlyOneFramePerRefreshDespiteJitter) {
    const std::vector<int> frames = framesFor(stamps(600, kInterval, {0.0, 0.003, -0.003, 0.0035, -0.002}));
    EXPECT_EQ(frames, std::vector<int>(600, 1));
}

TEST(FramePacer, OneHundredTwentyHertzRunsEveryOtherRefresh) {
    const std::vector<int> frames = framesFor(stamps(241, kInterval / 2.0));
    EXPECT_EQ(total(frames), 121);  // the first refresh runs one, then one per two refreshes
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_LE(frames[i], 1) << "refresh " << i;
    }
}

TEST(FramePacer, ThirtyHertzRunsTwoFramesPerRefreshSoGameTimeKeepsUp) {
    const std::vector<int> frames = framesFor(stamps(301, 2.0 * kInterval));
    EXPECT_EQ(frames.front(), 1);
    EXPECT_EQ(total(frames), 1 + 600);
}

TEST(FramePacer, TwentyFramesASecondRunThreeStepsEachSoGameTimeKeepsUpWithRealTime) {
    const std::vector<int> frames = framesFor(stamps(201, 3.0 * kInterval, {0.0, 0.004, -0.004}));
    EXPECT_EQ(frames.front(), 1);
    EXPECT_EQ(total(frames), 1 + 600);  // ten seconds of frames: ten seconds of game time
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_LE(frames[i], 4) << "frame " << i;
    }
}

TEST(FramePacer, FramesSlowerThanTheCapRunTheCapAndNoMore) {
    // Five frames a second: the game runs six steps a frame, half real time, rather than falling further back.
    const std::vector<int> frames = framesFor(stamps(51, 0.2));
    EXPECT_EQ(total(frames), 1 + 50 * engine::FramePacer::kMaxStepsPerDraw);
}

TEST(FramePacer, TheNextStepIsDueOneIntervalAfterTheLast) {
    engine::FramePacer pacer(kInterval);
    EXPECT_EQ(pacer.untilNextStep(1.0), 0.0);
    EXPECT_EQ(pacer.stepsAt(1.0), 1);
    EXPECT_NEAR(pacer.untilNextStep(1.0), 0.75 * kInterval, 1e-12);
    EXPECT_EQ(pacer.stepsAt(1.0 + 0.5 * kInterval), 0);
    EXPECT_NEAR(pacer.untilNextStep(1.0 + 0.5 * kInterval), 0.25 * kInterval, 1e-12);
    EXPECT_EQ(pacer.untilNextStep(1.0 + kInterval), 0.0);
    EXPECT_EQ(pacer.stepsAt(1.0 + 0.75 * kInterval + 1e-9), 1);
}

TEST(FramePacer, StallRunsOneFrameAndDropsTheBacklog) {
    engine::FramePacer pacer(kInterval);
    EXPECT_EQ(pacer.stepsAt(1.0), 1);
    EXPECT_EQ(pacer.stepsAt(1.0 + kInterval), 1);
    EXPECT_EQ(pacer.stepsAt(6.0), 1);  // five seconds hidden: no five seconds of frames
    EXPECT_EQ(pacer.stepsAt(6.0 + kInterval), 1);
}

TEST(FramePacer, SlowDrawingCatchesUpAtMostTheCapPerRefresh) {
    engine::FramePacer pacer(kInterval);
    EXPECT_EQ(pacer.stepsAt(1.0), 1);
    EXPECT_EQ(pacer.stepsAt(1.0 + 0.2), engine::FramePacer::kMaxStepsPerDraw);
    EXPECT_EQ(pacer.stepsAt(1.2 + kInterval), 1);  // what was left over is dropped, not carried
}

TEST(FramePacer, RestartAndBackwardClockStartAfresh) {
    engine::FramePacer pacer(kInterval);
    EXPECT_EQ(pacer.stepsAt(1.0), 1);
    pacer.restart();
    EXPECT_EQ(pacer.stepsAt(1.0 + 0.1), 1);
    EXPECT_EQ(pacer.stepsAt(0.5), 1);  // a clock that went back counts as a new start
    EXPECT_EQ(pacer.stepsAt(0.5 + kInterval / 4.0), 0);
}

}  // namespace
