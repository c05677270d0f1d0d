#pragma once
// How many fixed game steps a host runs before each frame it draws, so game time keeps up with real time
// whatever rate the frames come at (a 60 Hz or 120 Hz display, a slow software renderer, a busy phone).

namespace engine {

/// Counts real time between a host's drawn frames against the game's step interval.
/// When frames come at the interval, exactly one step runs per frame, however the timestamps jitter; when they
/// come faster, some frames run none; when drawing is slow, several run (at most kMaxStepsPerDraw) so voices
/// stay with the pictures they name; after a stall longer than kMaxGap (a hidden page, a long decode) one step
/// runs and the stall is not replayed.
class FramePacer {
public:
    static constexpr int kMaxStepsPerDraw = 6;
    /// A gap between frames beyond which the pacer gives up catching up, in seconds.
    static constexpr double kMaxGap = 0.25;

    /// `interval` in seconds (1/60 for the game).
    explicit FramePacer(double interval);

    /// The number of steps to run before the frame drawn at `now` seconds of real time (any steady clock).
    int stepsAt(double now);
    /// Seconds from `now` until a frame would be given a step (0 when one is due).
    [[nodiscard]] double untilNextStep(double now) const;
    /// Forgets the time seen so far (the page was hidden): the next frame runs one step.
    void restart();
    [[nodiscard]] double interval() const { return interval_; }

private:
    double interval_;
    double last_ = 0.0;
    double backlog_ = 0.0;  // real time not yet run as steps, in seconds
    bool started_ = false;
};

}  // namespace engine
