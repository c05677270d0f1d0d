#pragma once
// The director: owns the frame loop, the running scene, the clock, the event dispatcher and the renderer hook.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/view.h"

namespace engine {

class Renderer;
class Texture;
class ActionManager;
class Scheduler;

/// Runs the world frame by frame. Per frame, in this order: deliver the input that arrived, run scheduled
/// callbacks and actions with the frame's time, swap scenes if one was asked for (step), then draw.
/// A drawn frame whose renderer calls are the same as the last frame shown is not handed to the renderer at all
/// (the host then has nothing to present); the world still moves every step.
/// One process-wide instance (instance()); tests call reset() between cases.
class Director {
public:
    static Director& instance();
    /// Drops the scenes, listeners, actions, schedules, view and clock (tests and hosts start fresh).
    static void reset();

    void setView(const Ref<View>& view);
    [[nodiscard]] View* view() const;
    void setDisplayStats(bool on);
    [[nodiscard]] bool isDisplayingStats() const;
    /// Seconds per frame (1/60 by default).
    void setAnimationInterval(double seconds);
    [[nodiscard]] double animationInterval() const;
    void setProjection2D();
    [[nodiscard]] bool isProjection2D() const;
    /// The design size (the view's design resolution, or its frame size before one is set).
    [[nodiscard]] Size winSize() const;

    /// Runs the first scene at once.
    void runScene(const Ref<Scene>& scene);
    /// Replaces the running scene at the end of the current frame (at once when called between frames and no
    /// scene is running).
    void replaceScene(const Ref<Scene>& scene);
    [[nodiscard]] Scene* runningScene() const;
    /// Called each time a scene starts running, right after its onEnter (the headless trace listens here).
    void setSceneStartedHook(std::function<void(Scene&)> hook);

    /// While paused nothing moves and no callback fires; input is still dropped into the queue.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const;

    /// Advances one frame of `dt` seconds (the host passes the animation interval): step(dt), then draw().
    void frame(double dt);
    /// Moves the world on by `dt` seconds: input, schedules, actions and the scene swap, without drawing. A host
    /// that draws slower than the game's interval runs several steps before one draw.
    void step(double dt);
    /// Frames after a scene change before the screen left is destroyed and the pictures only it used are let go.
    /// It stops at once (its actions, schedules and listeners); its teardown waits out the new screen's opening,
    /// the same frames that uploads ahead wait out, so the heaviest frames of a screen never carry the last one's.
    static constexpr std::uint64_t kTeardownAfterFrames = 36;
    /// Draws the running scene as it stands. When its renderer calls are the same as those of the last frame
    /// drawn, and no redraw was asked for, nothing reaches the renderer.
    void draw();
    /// True when the last draw() handed a frame to the renderer (the host presents it); false when it was the
    /// same as the one shown.
    [[nodiscard]] bool lastFrameDrawn() const;
    /// The next draw() reaches the renderer whatever it holds (a screenshot is due, the surface was exposed).
    /// Freeing any picture asks for it too.
    void requestRedraw();
    /// Virtual seconds advanced since reset (not counting paused frames).
    [[nodiscard]] double time() const;
    [[nodiscard]] std::uint64_t frameCount() const;

    /// The renderer used for drawing; null draws nothing (visits still run).
    void setRenderer(Renderer* renderer);
    [[nodiscard]] Renderer* renderer() const;
    void setClearColor(Rgba c);

    EventDispatcher& events();
    ActionManager& actions();
    Scheduler& scheduler();

    /// Asks the host to stop its loop.
    void end();
    [[nodiscard]] bool isEnded() const;

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    Director(Director&&) = delete;
    Director& operator=(Director&&) = delete;
    ~Director();

private:
    Director();
    /// Destroys the screen left at the last change and trims the picture cache.
    void retireNow();
    /// Uploads up to a frame's allowance of these pictures that the renderer does not hold yet.
    static void uploadAhead(Renderer* renderer, const std::vector<const Texture*>& pictures);
    struct State;
    std::unique_ptr<State> state_;  // pimpl keeps the managers out of this header
};

}  // namespace engine
