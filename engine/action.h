#pragma once
// The base of every action: something that changes a target node over a duration (or at once).

#include "engine/ref.h"

namespace engine {

class Node;

/// An action runs on one target node. The node's action list keeps the action, and the action keeps its target
/// alive until it ends. Time is in seconds of running (virtual) time.
class Action : public RefCounted {
public:
    [[nodiscard]] virtual Ref<Action> clone() const = 0;
    /// Binds the action to its target and resets its progress; called when it starts.
    virtual void startWithTarget(Node* target);
    /// Advances by dt seconds. Called by the action manager each frame.
    virtual void step(float dt) = 0;
    /// True when the action has finished.
    [[nodiscard]] virtual bool isDone() const = 0;
    virtual void stop();

    [[nodiscard]] Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // non-owning here; the action manager retains the target while this runs

private:
    int tag_ = -1;
};

/// An action with a fixed duration (instant actions have duration 0). Its progress is a time fraction 0..1.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float duration() const { return duration_; }
    /// Sets the state for time fraction t (0..1).
    virtual void update(float t) = 0;
    /// Sets the state for `seconds` of running time (0..duration). Sequences, spawns and repeats drive their
    /// parts through this so that long chains keep double-precision timing; by default it maps to update().
    virtual void updateTime(double seconds);

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    void setDuration(float d) { duration_ = d; }

private:
    float duration_;
};

/// An action that takes its duration; elapsed time is kept in double precision so that 60 frames of 1/60 s end
/// a one-second action exactly on frame 60.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double elapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(float duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0.0;
};

/// An action with no duration; it acts once in its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }

protected:
    InstantAction() : FiniteTimeAction(0.0F) {}

private:
    bool done_ = false;
};

}  // namespace engine
