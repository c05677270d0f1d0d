#include "web/frame_pacer.h"

namespace web {

namespace {

/// An animation frame this much shorter than the interval still counts as one (timestamps jitter).
constexpr double kSlackFraction = 0.25;

}  // namespace

FramePacer::FramePacer(double interval) : interval_(interval > 0.0 ? interval : 1.0 / 60.0) {}

int FramePacer::framesAt(double now) {
    if (!started_ || now < last_) {
        started_ = true;
        last_ = now;
        backlog_ = 0.0;
        return 1;
    }
    backlog_ += now - last_;
    last_ = now;
    if (backlog_ > kMaxBacklog) {
        backlog_ = interval_;
    }
    int frames = 0;
    while (backlog_ >= interval_ * (1.0 - kSlackFraction) && frames < kMaxFramesPerTick) {
        backlog_ -= interval_;
        ++frames;
    }
    if (frames == kMaxFramesPerTick && backlog_ > interval_) {
        backlog_ = 0.0;  // could not keep up: drop what is left rather than carry it
    }
    return frames;
}

void FramePacer::restart() {
    started_ = false;
}

}  // namespace web
