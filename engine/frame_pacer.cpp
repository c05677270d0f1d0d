// Fixed game steps per drawn frame from the real time between frames, bounded so a stall is not replayed.

#include "engine/frame_pacer.h"

#include <algorithm>

namespace engine {

namespace {

/// A frame this much shorter than the interval still counts as one (timestamps jitter).
constexpr double kSlackFraction = 0.25;

}  // namespace

FramePacer::FramePacer(double interval) : interval_(interval > 0.0 ? interval : 1.0 / 60.0) {}

int FramePacer::stepsAt(double now) {
    if (!started_ || now < last_) {
        started_ = true;
        last_ = now;
        backlog_ = 0.0;
        return 1;
    }
    const double gap = now - last_;
    last_ = now;
    backlog_ = gap > kMaxGap ? interval_ : backlog_ + gap;
    int steps = 0;
    while (backlog_ >= interval_ * (1.0 - kSlackFraction) && steps < kMaxStepsPerDraw) {
        backlog_ -= interval_;
        ++steps;
    }
    if (steps == kMaxStepsPerDraw && backlog_ > interval_) {
        backlog_ = 0.0;  // could not keep up: drop what is left rather than carry it
    }
    return steps;
}

double FramePacer::untilNextStep(double now) const {
    if (!started_ || now < last_) {
        return 0.0;
    }
    const double due = interval_ * (1.0 - kSlackFraction) - (backlog_ + (now - last_));
    return std::max(0.0, due);
}

void FramePacer::restart() {
    started_ = false;
}

}  // namespace engine
