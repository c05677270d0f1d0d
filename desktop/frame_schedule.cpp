/*
 * Hands out screenshot requests and the quit signal by comparing the virtual time reached after
 * each frame with the requested times.
 */
#include "desktop/frame_schedule.h"

#include <algorithm>

namespace desktop {
namespace {

/// Frame times are sums of intervals; allow for their rounding.
constexpr double kTimeSlack = 1e-9;

}  // namespace

FrameSchedule::FrameSchedule(std::vector<ScreenshotRequest> screenshots, std::optional<double> quitAfter)
    : pending_(std::move(screenshots)), quitAfter_(quitAfter) {}

std::vector<ScreenshotRequest> FrameSchedule::takeDue(double t) {
    std::vector<ScreenshotRequest> due;
    std::erase_if(pending_, [&](const ScreenshotRequest& r) {
        // The slack keeps a request on its frame: if sixty steps of 1/60 s add up to
        // 0.9999999999999999, a request at 1.0 is still due then, not one frame later.
        if (t + kTimeSlack >= r.time) {
            due.push_back(r);
            return true;
        }
        return false;
    });
    return due;
}

bool FrameSchedule::screenshotDue(double t) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [t](const ScreenshotRequest& r) { return t + kTimeSlack >= r.time; });
}

bool FrameSchedule::quitAfterFrame(double t) const {
    return quitAfter_ && t + kTimeSlack >= *quitAfter_;
}

}  // namespace desktop
