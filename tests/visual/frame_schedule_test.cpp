// Virtual-time decisions of the host loop: which frame each screenshot is taken from, and when to quit.

#include "desktop/frame_schedule.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Runs `frames` frames of 1/60 s and returns the frame number (from 1) at which each file was due.
std::map<std::string, int> dueFrames(FrameSchedule& schedule, int frames) {
    std::map<std::string, int> at;
    double t = 0.0;
    for (int f = 1; f <= frames; ++f) {
        t += kFrame;
        for (const ScreenshotRequest& r : schedule.takeDue(t)) {
            EXPECT_EQ(at.count(r.file), 0U) << r.file << " handed out twice";
            at[r.file] = f;
        }
    }
    return at;
}

TEST(FrameScheduleTest, EachScreenshotComesFromTheFirstFrameAtOrAfterItsTime) {
    FrameSchedule schedule({{5.0, "five.png"}, {0.0, "zero.png"}, {0.5, "half.png"}, {0.51, "later.png"}},
                           std::nullopt);
    const std::map<std::string, int> at = dueFrames(schedule, 400);
    EXPECT_EQ(at.at("zero.png"), 1);
    EXPECT_EQ(at.at("half.png"), 30);  // 30 frames of 1/60 s add up to 0.5 s, give or take rounding
    EXPECT_EQ(at.at("later.png"), 31);
    EXPECT_EQ(at.at("five.png"), 300);
    EXPECT_TRUE(schedule.pending().empty());
}

TEST(FrameScheduleTest, ScreenshotsBeyondTheLastFrameStayPending) {
    FrameSchedule schedule({{1.0, "a.png"}, {10.0, "b.png"}}, std::nullopt);
    const std::map<std::string, int> at = dueFrames(schedule, 120);
    EXPECT_EQ(at.size(), 1U);
    ASSERT_EQ(schedule.pending().size(), 1U);
    EXPECT_EQ(schedule.pending()[0].file, "b.png");
}

TEST(FrameScheduleTest, QuitsAfterTheFrameThatReachesTheQuitTime) {
    FrameSchedule schedule({}, 6.0);
    double t = 0.0;
    int frames = 0;
    while (!schedule.quitAfterFrame(t)) {
        t += kFrame;
        ++frames;
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(frames, 360);
    EXPECT_FALSE(FrameSchedule({}, std::nullopt).quitAfterFrame(1e9));
}

}  // namespace
}  // namespace desktop
