#pragma once
// How many game frames to run on one animation frame of the browser, so the game keeps to its animation
// interval whatever rate the display refreshes at (60 Hz, 120 Hz, or a slow software renderer).

namespace web {

/// Counts real time handed in by the browser's animation frames against the game's frame interval.
/// On a display that refreshes at the interval, exactly one game frame runs per animation frame, however the
/// browser's timestamps jitter; on a faster display some animation frames run none; when drawing is slow,
/// several run (at most kMaxFramesPerTick) to catch up; after a stall (a hidden tab, a long decode) the backlog
/// is dropped rather than raced through.
class FramePacer {
public:
    static constexpr int kMaxFramesPerTick = 4;
    /// Backlog beyond which the pacer gives up catching up, in seconds.
    static constexpr double kMaxBacklog = 0.25;

    /// `interval` in seconds (1/60 for the game).
    explicit FramePacer(double interval);

    /// The number of game frames to run for an animation frame at `now` seconds (the browser's timestamp).
    int framesAt(double now);
    /// Forget the time seen so far (the page was hidden): the next animation frame runs one game frame.
    void restart();

private:
    double interval_;
    double last_ = 0.0;
    double backlog_ = 0.0;
    bool started_ = false;
};

}  // namespace web
