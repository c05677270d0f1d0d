#pragma once
// The concrete actions the game uses: moves, jumps, scales, rotations, fades, tints, placement, delays,
// callbacks, self-removal, sequences, spawns, repeats, easings and frame animations.
//
// Sections, in this order (the bases Action, IntervalAction and InstantAction are in engine/action.h):
//   Movement    MoveTo, MoveBy, JumpTo                       (engine/actions_basic.cpp)
//   Shape       ScaleTo, RotateTo, RotateBy                  (engine/actions_basic.cpp)
//   Colour      FadeTo, FadeIn, FadeOut, TintTo              (engine/actions_basic.cpp)
//   Instants    DelayTime, Place, CallFunc, RemoveSelf       (engine/actions_basic.cpp; DelayTime only waits)
//   Composites  Sequence, Spawn, Repeat, RepeatForever       (engine/actions_composite.cpp)
//   Easings     EaseAction, EaseElasticOut, EaseOut          (engine/actions_ease.cpp)
//   Pictures    Animation, Animate                           (engine/animate.cpp)

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/texture.h"
#include "engine/types.h"

namespace engine {

// --- Movement ----------------------------------------------------------------------------------------------

/// Moves the target to an absolute position.
class MoveTo : public IntervalAction {
public:
    static Ref<MoveTo> create(float duration, Vec2 to);
    MoveTo(float duration, Vec2 to);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_;
    Vec2 to_;
};

/// Moves the target by a relative offset.
class MoveBy : public IntervalAction {
public:
    static Ref<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_;
    Vec2 delta_;
};

/// Moves the target to a position along `jumps` parabolic hops of the given height above the straight line.
class JumpTo : public IntervalAction {
public:
    static Ref<JumpTo> create(float duration, Vec2 to, float height, int jumps);
    JumpTo(float duration, Vec2 to, float height, int jumps);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_;
    Vec2 to_;
    float height_;
    int jumps_;
};

// --- Shape -------------------------------------------------------------------------------------------------

class ScaleTo : public IntervalAction {
public:
    static Ref<ScaleTo> create(float duration, float scale);
    static Ref<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1.0F;
    float fromY_ = 1.0F;
    float toX_;
    float toY_;
};

/// Rotates the target to an absolute angle (degrees, clockwise) the shortest way round.
class RotateTo : public IntervalAction {
public:
    static Ref<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0.0F;
    float delta_ = 0.0F;
    float to_;
};

/// Rotates the target by a relative angle (degrees, clockwise).
class RotateBy : public IntervalAction {
public:
    static Ref<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0.0F;
    float delta_;
};

// --- Colour ------------------------------------------------------------------------------------------------

/// Fades the target's opacity to a value. Intermediate opacities are truncated, never rounded: a fade from 254
/// to 255 shows 254 until it completes.
class FadeTo : public IntervalAction {
public:
    static Ref<FadeTo> create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t from_ = 255;
    std::uint8_t to_;
};

/// Fades to opacity 255.
class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    [[nodiscard]] Ref<Action> clone() const override;
};

/// Fades to opacity 0.
class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    [[nodiscard]] Ref<Action> clone() const override;
};

/// Tints the target's colour to an RGB value (channels truncated like opacity).
class TintTo : public IntervalAction {
public:
    static Ref<TintTo> create(float duration, Rgb to);
    TintTo(float duration, Rgb to);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Rgb from_;
    Rgb to_;
};

// --- Instants ----------------------------------------------------------------------------------------------

/// Waits.
class DelayTime : public IntervalAction {
public:
    static Ref<DelayTime> create(float duration);
    explicit DelayTime(float duration) : IntervalAction(duration) {}
    [[nodiscard]] Ref<Action> clone() const override;
    void update(float t) override;
};

/// Places the target at a position at once.
class Place : public InstantAction {
public:
    static Ref<Place> create(Vec2 to);
    explicit Place(Vec2 to) : to_(to) {}
    [[nodiscard]] Ref<Action> clone() const override;
    void update(float t) override;

private:
    Vec2 to_;
};

/// Calls a function at once (the completion callback of a sequence).
class CallFunc : public InstantAction {
public:
    static Ref<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    [[nodiscard]] Ref<Action> clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

/// Removes the target from its parent at once (safe: the action keeps the target alive while it runs).
class RemoveSelf : public InstantAction {
public:
    static Ref<RemoveSelf> create();
    [[nodiscard]] Ref<Action> clone() const override;
    void update(float t) override;
};

// --- Composites --------------------------------------------------------------------------------------------

/// Runs actions one after the other. Time left over when one part ends carries into the next.
class Sequence : public IntervalAction {
public:
    static Ref<Sequence> create(std::initializer_list<Ref<FiniteTimeAction>> actions);
    static Ref<Sequence> create(const std::vector<Ref<FiniteTimeAction>>& actions);
    explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTime(double seconds) override;
    void stop() override;

private:
    /// A part with the running time at which it ends (the sum of its and the earlier parts' durations).
    struct Part {
        Ref<FiniteTimeAction> action;
        double end = 0.0;  // seconds
    };
    std::vector<Part> parts_;   // one allocation for the parts and their end times
    std::size_t next_ = 0;      // first part not finished yet
    bool nextStarted_ = false;  // whether that part has been started
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public IntervalAction {
public:
    static Ref<Spawn> create(std::initializer_list<Ref<FiniteTimeAction>> actions);
    explicit Spawn(std::vector<Ref<FiniteTimeAction>> actions);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTime(double seconds) override;
    void stop() override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

/// Runs an action n times.
class Repeat : public IntervalAction {
public:
    static Ref<Repeat> create(const Ref<FiniteTimeAction>& action, int times);
    Repeat(Ref<FiniteTimeAction> action, int times);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTime(double seconds) override;
    void stop() override;

private:
    Ref<FiniteTimeAction> inner_;
    int times_;
    int done_ = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(const Ref<IntervalAction>& action);
    explicit RepeatForever(Ref<IntervalAction> action);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    void stop() override;

private:
    Ref<IntervalAction> inner_;
};

// --- Easings -----------------------------------------------------------------------------------------------

/// Base of easings: runs an inner action with its time fraction reshaped.
class EaseAction : public IntervalAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    explicit EaseAction(Ref<IntervalAction> inner);
    Ref<IntervalAction> inner_;
};

/// Elastic ease-out with a period: t' = 2^(-10t) * sin((t - period/4) * 2π / period) + 1 (0 and 1 exact).
class EaseElasticOut : public EaseAction {
public:
    static Ref<EaseElasticOut> create(const Ref<IntervalAction>& action, float period = 0.3F);
    EaseElasticOut(Ref<IntervalAction> action, float period);
    [[nodiscard]] Ref<Action> clone() const override;
    void update(float t) override;

private:
    float period_;
};

/// Rate ease-out: t' = t^(1/rate).
class EaseOut : public EaseAction {
public:
    static Ref<EaseOut> create(const Ref<IntervalAction>& action, float rate);
    EaseOut(Ref<IntervalAction> action, float rate);
    [[nodiscard]] Ref<Action> clone() const override;
    void update(float t) override;

private:
    float rate_;
};

// --- Pictures ----------------------------------------------------------------------------------------------

/// A list of pictures shown one after the other, `delayPerFrame` seconds each.
struct Animation {
    std::vector<std::string> frames;
    float delayPerFrame = 0.1F;
    /// When true, the sprite shows its original picture again when the animation ends.
    bool restoreOriginalFrame = false;
};

/// Plays a frame animation on a sprite target (swapping its picture).
class Animate : public IntervalAction {
public:
    static Ref<Animate> create(const Animation& animation);
    explicit Animate(Animation animation);
    [[nodiscard]] Ref<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTime(double seconds) override;
    void stop() override;

private:
    Animation animation_;
    std::vector<Ref<Texture>> textures_;
    Ref<Texture> original_;
    int shown_ = -1;
};

}  // namespace engine
