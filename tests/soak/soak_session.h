#pragma once
// One soak session: the real game launched headless on the real assets with a seeded random source, stepped
// frame by frame with every invariant checked after each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/view.h"
#include "tests/soak/audio_watch.h"
#include "tests/soak/log_watch.h"
#include "tests/soak/parental_gate_watch.h"
#include "tests/soak/scene_button_watch.h"
#include "tests/soak/scene_invariants.h"

namespace soak {

/// Owns the headless host and the watches. Input goes through it so that the watches see what the player did.
class SoakSession {
public:
    /// Launches the game; a launch that fails is recorded as the session's fault.
    SoakSession(engine::Size window, std::uint32_t seed, const std::string& assetDir);
    ~SoakSession();
    SoakSession(const SoakSession&) = delete;
    SoakSession& operator=(const SoakSession&) = delete;
    SoakSession(SoakSession&&) = delete;
    SoakSession& operator=(SoakSession&&) = delete;

    /// One frame, then every check. Returns false once a fault has been found (later frames do nothing).
    bool frame();
    /// `n` frames, stopping at a fault.
    bool frames(int n);

    // Every finger goes through the headless host; touches are delivered at the start of the next frame,
    // exactly at the design point given.
    void touchDown(int finger, engine::Vec2 p);
    void touchMove(int finger, engine::Vec2 p);
    void touchUp(int finger, engine::Vec2 p);
    void touchCancel(int finger, engine::Vec2 p);
    void backKey();
    void background();
    void foreground();

    /// Virtual seconds since launch (paused frames included).
    [[nodiscard]] double time() const { return host_->time(); }
    /// The running scene (checked after every frame: never null while no fault has been found).
    [[nodiscard]] engine::Scene& scene() const;
    /// Counts the scenes that have started, so a player can tell a new screen from the old one.
    [[nodiscard]] int scenesStarted() const { return scenesStarted_; }

    /// Records a fault found outside the per-frame checks (the first one is kept).
    void fail(const std::string& fault);
    [[nodiscard]] bool failed() const { return !fault_.empty(); }
    /// The first fault, with the virtual time at which it was found.
    [[nodiscard]] const std::string& fault() const { return fault_; }

    [[nodiscard]] const std::set<std::string>& classesSeen() const { return scene_.classesSeen(); }
    [[nodiscard]] const std::set<std::string>& buttonsUsed() const { return buttons_.used(); }

private:
    void touch(engine::TouchPhase phase, int finger, engine::Vec2 p);
    void lifeCycleCall(const std::function<void()>& call, bool toBackground);
    /// Every few virtual seconds, with no finger down: the layout rules of every window shape.
    [[nodiscard]] std::string checkLayoutNow();

    LogWatch log_;  // first, so the launch's lines are seen
    std::unique_ptr<engine::HeadlessHost> host_;
    AudioWatch audio_;
    SceneInvariants scene_;
    SceneButtonWatch buttons_;
    ParentalGateWatch parental_;
    std::string fault_;
    int scenesStarted_ = 0;
    /// Fingers down now: the layout is checked only while none is, since a dragged card may be anywhere.
    int fingersDown_ = 0;
    /// Virtual time of the next layout check.
    double nextLayoutCheck_ = 0.0;
    bool inBackground_ = false;
};

}  // namespace soak
