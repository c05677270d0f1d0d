#pragma once
// Drives the engine without a window: the null renderer, the recording audio backend and a virtual clock.
// Used by the headless runner and by behaviour tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/events.h"
#include "engine/recording_audio.h"
#include "engine/renderer.h"
#include "engine/types.h"
#include "engine/view.h"

namespace engine {

class Application;
class Scene;

/// One headless session. Construction resets the director, installs a view of the given window size, the null
/// renderer and a recording audio backend. Time advances only through advance()/stepFrame().
class HeadlessHost {
public:
    explicit HeadlessHost(Size windowPixels = {1024, 768}, double frameSeconds = 1.0 / 60.0);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    HeadlessHost(HeadlessHost&&) = delete;
    HeadlessHost& operator=(HeadlessHost&&) = delete;

    /// Calls launch() on the current application object (it must exist).
    bool launch();

    /// One frame of the animation interval.
    void stepFrame();
    /// Frames until virtual time has advanced by at least `seconds` (rounded to whole frames).
    void advance(double seconds);
    /// Frames until virtual time reaches `t` seconds since launch.
    void advanceTo(double t);
    /// Virtual seconds since construction: frames stepped times the frame length (paused frames count too,
    /// unlike Director::time()).
    [[nodiscard]] double time() const;

    // A finger's touch (0 unless named) at a design point (y up), queued in the view as window pixels when a
    // float pixel maps back exactly (else as the design point itself) and delivered exactly there in the next
    // frame.
    void touch(TouchPhase phase, Vec2 design, int finger = 0);
    void touchDown(Vec2 design, int finger = 0);
    void touchMove(Vec2 design, int finger = 0);
    void touchUp(Vec2 design, int finger = 0);
    void touchCancel(Vec2 design, int finger = 0);
    /// Down, one frame, up (the frame after, the up is delivered).
    void tap(Vec2 design, int finger = 0);
    void backKey();
    /// The window takes a new pixel size (turned or resized), as a device or window system reports it.
    void resizeWindow(Size pixels);
    /// A wheel or trackpad scroll of this many window pixels (x right, y down), delivered in the next frame.
    void scrollPixels(float dx, float dy);
    /// What the host was given: a touch's virtual time, phase, design point and finger.
    struct GivenTouch {
        double time = 0.0;
        TouchPhase phase = TouchPhase::Down;
        Vec2 design;
        int finger = 0;
    };
    /// Called with every touch given to the host from now on (empty: none), so that a test can write what its
    /// player did as a script for the headless runner.
    void recordTouches(std::function<void(const GivenTouch& touch)> recorder);
    /// While `busy` says so, a finger going down waits: frames run until it says no (at most kMaxTouchHold
    /// seconds), then the touch is given (empty: touches are never held). A scripted player that waits for each
    /// spoken name to end is made with it.
    void holdTouchesWhile(std::function<bool()> busy);
    static constexpr double kMaxTouchHold = 10.0;
    /// Called at the start of every frame with the virtual time the frame brings the clock to, before the
    /// frame runs (empty: none); the headless runner mixes the sound up to that time with it.
    void onFrameStart(std::function<void(double time)> hook);
    /// The application's background and foreground calls.
    void background();
    void foreground();

    [[nodiscard]] RecordingAudio& audio() { return *audio_; }
    [[nodiscard]] NullRenderer& renderer() { return renderer_; }
    [[nodiscard]] Scene* scene() const;

private:
    RecordingAudio* audio_;  // owned by the engine's audio slot
    NullRenderer renderer_;
    double frameSeconds_;
    std::uint64_t frames_ = 0;
    std::function<void(const GivenTouch&)> recorder_;
    std::function<void(double)> frameStart_;
    std::function<bool()> holdWhile_;
    void give(TouchPhase phase, Vec2 design, int finger);
};

}  // namespace engine
