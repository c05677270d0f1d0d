#pragma once
// Virtual time of the host loop: the sum of the intervals of the frames drawn (frame n of a 1/60 s loop is at
// n / 60 s), so screenshots and the quit time fall on the same frames on every run, however fast the machine
// draws.

#include <optional>
#include <vector>

#include "desktop/options.h"

namespace desktop {

/// Decides, frame by frame, which screenshots are due and when to quit.
class FrameSchedule {
public:
    FrameSchedule(std::vector<ScreenshotRequest> screenshots, std::optional<double> quitAfter);

    /// The screenshots due once a frame at virtual time `t` has been drawn (the first frame at or after each
    /// request's time); each is handed out once, in the order given on the command line.
    std::vector<ScreenshotRequest> takeDue(double t);
    /// True when a screenshot is due once the frame at virtual time `t` has been drawn (that frame must be drawn
    /// whole even if nothing changed).
    [[nodiscard]] bool screenshotDue(double t) const;
    /// True once the frame at virtual time `t` is the last one to run.
    [[nodiscard]] bool quitAfterFrame(double t) const;
    /// Requests not yet handed out.
    [[nodiscard]] const std::vector<ScreenshotRequest>& pending() const { return pending_; }

private:
    std::vector<ScreenshotRequest> pending_;
    std::optional<double> quitAfter_;
};

}  // namespace desktop
