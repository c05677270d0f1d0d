// The single actions: moves, jumps, scales, rotations, fades, tints, delay, place, call and remove-self.
// Each one lands exactly on its end value at t = 1 (eased time may overshoot on the way); opacity and colour
// steps truncate.

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

namespace {

// Extrapolates when t lies outside 0..1, which lets an overshooting easing carry a move or scale
// past its end. Rounding can leave the result at t = 1 slightly off `to`, so the absolute moves
// and scales below assign their stored end value at that point instead of calling this.
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

/// An 8-bit channel part way between two values, truncated (never rounded).
/// Eased time may overshoot 0..1; the channel stays within 0..255.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    if (t == 1.0F) {
        return to;
    }
    // The clamp must come before the cast, because converting an out-of-range double to an 8-bit
    // type is undefined. From 200 to 255 at t = 1.1 gives 260.5, held to 255; from 0 to 255 at t =
    // 0.5 gives 127.5, cut to 127.
    const double v = from + (static_cast<double>(to) - from) * static_cast<double>(t);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Builds a fresh T from constructor arguments and carries the tag over. Start values and the
// target are not copied, so a clone has to be started before it is updated.
template <class T, class... Args>
Ref<Action> copyOf(const T& a, Args&&... args) {
    Ref<T> c = makeRef<T>(std::forward<Args>(args)...);
    c->setTag(a.tag());
    return c;
}

}  // namespace

Ref<MoveTo> MoveTo::create(float duration, Vec2 to) {
    return makeRef<MoveTo>(duration, to);
}
MoveTo::MoveTo(float duration, Vec2 to) : IntervalAction(duration), to_(to) {}
Ref<Action> MoveTo::clone() const {
    return copyOf(*this, duration(), to_);
}
// The start position is read here, not at creation, so a move inside a sequence begins wherever
// the earlier parts left the target.
void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->position();
}
void MoveTo::update(float t) {
    // Comparing with exactly 1 works because the easings pass 1.0F itself on their last step.
    target_->setPosition(t == 1.0F ? to_ : Vec2{lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)});
}

Ref<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return makeRef<MoveBy>(duration, delta);
}
MoveBy::MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
Ref<Action> MoveBy::clone() const {
    return copyOf(*this, duration(), delta_);
}
// The start is captured once and each update is worked out from it, so rounding does not build up
// from frame to frame. Position changes made elsewhere while this runs are overwritten by the next
// update.
void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->position();
}
void MoveBy::update(float t) {
    target_->setPosition(from_ + delta_ * t);
}

Ref<JumpTo> JumpTo::create(float duration, Vec2 to, float height, int jumps) {
    return makeRef<JumpTo>(duration, to, height, jumps);
}
JumpTo::JumpTo(float duration, Vec2 to, float height, int jumps)
    : IntervalAction(duration), to_(to), height_(height), jumps_(jumps) {}
Ref<Action> JumpTo::clone() const {
    return copyOf(*this, duration(), to_, height_, jumps_);
}
void JumpTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->position();
}
void JumpTo::update(float t) {
    // Ends on the stored position, free of interpolation rounding and of any leftover lift.
    if (t == 1.0F) {
        target_->setPosition(to_);
        return;
    }
    // A jump count of zero or less is treated as one hop. With 2 jumps, t = 0.25 gives hops = 0.5,
    // the middle of the first hop.
    const float hops = t * static_cast<float>(std::max(jumps_, 1));
    // Using floor keeps the fraction in 0..1 even for a negative eased time, so the lift never
    // changes sign within a hop.
    const float frac = hops - std::floor(hops);
    // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 in the middle: f = 0.5 lifts by the
    // full height, f = 0.25 by three quarters of it.
    const float lift = height_ * 4.0F * frac * (1.0F - frac);
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t) + lift);
}

Ref<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}
Ref<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
}
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : IntervalAction(duration), toX_(scaleX), toY_(scaleY) {}
Ref<Action> ScaleTo::clone() const {
    return copyOf(*this, duration(), toX_, toY_);
}
// Both scales are captured separately, so a target with unequal scales reaches its end values on
// each axis independently.
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(float t) {
    if (t == 1.0F) {
        target_->setScale(toX_, toY_);
    } else {
        target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
    }
}

Ref<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}
RotateTo::RotateTo(float duration, float degrees) : IntervalAction(duration), to_(degrees) {}
Ref<Action> RotateTo::clone() const {
    return copyOf(*this, duration(), to_);
}
void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Drops whole turns from the current angle: 725 becomes 5, which looks the same. The sign is
    // kept, so the result lies between -360 and 360.
    from_ = std::fmod(target->rotation(), 360.0F);
    float delta = std::fmod(to_ - from_, 360.0F);
    // Folds the difference into -180..180. From 350 to 10 the raw difference is -340, which
    // becomes +20, a short clockwise turn. Exactly 180 either way is left as it is.
    if (delta > 180.0F) {
        delta -= 360.0F;
    } else if (delta < -180.0F) {
        delta += 360.0F;
    }
    delta_ = delta;
}
void RotateTo::update(float t) {
    // The last step writes the requested angle, not the sum: turning from 350 to 10 passes through
    // values up to 370 and then finishes at 10.
    target_->setRotation(t == 1.0F ? to_ : from_ + delta_ * t);
}

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
    return makeRef<RotateBy>(duration, degrees);
}
RotateBy::RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
Ref<Action> RotateBy::clone() const {
    return copyOf(*this, duration(), delta_);
}
// Unlike RotateTo, neither the start nor the offset is reduced, so an offset of 720 really makes
// two full turns.
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->rotation();
}
void RotateBy::update(float t) {
    target_->setRotation(from_ + delta_ * t);
}

Ref<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}
FadeTo::FadeTo(float duration, std::uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
Ref<Action> FadeTo::clone() const {
    return copyOf(*this, duration(), to_);
}
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->opacity();
}
void FadeTo::update(float t) {
    target_->setOpacity(lerpByte(from_, to_, t));
}

Ref<FadeIn> FadeIn::create(float duration) {
    return makeRef<FadeIn>(duration);
}
// Overridden so that the copy is again a FadeIn and not a plain FadeTo. The constructor supplies
// the end opacity, so the duration is enough.
Ref<Action> FadeIn::clone() const {
    return copyOf(*this, duration());
}

Ref<FadeOut> FadeOut::create(float duration) {
    return makeRef<FadeOut>(duration);
}
Ref<Action> FadeOut::clone() const {
    return copyOf(*this, duration());
}

Ref<TintTo> TintTo::create(float duration, Rgb to) {
    return makeRef<TintTo>(duration, to);
}
TintTo::TintTo(float duration, Rgb to) : IntervalAction(duration), to_(to) {}
Ref<Action> TintTo::clone() const {
    return copyOf(*this, duration(), to_);
}
void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->color();
}
void TintTo::update(float t) {
    target_->setColor(Rgb{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

Ref<DelayTime> DelayTime::create(float duration) {
    return makeRef<DelayTime>(duration);
}
Ref<Action> DelayTime::clone() const {
    return copyOf(*this, duration());
}
// Changes nothing on the target; the duration alone matters, as it pushes back the parts that
// follow in a sequence.
void DelayTime::update(float /*t*/) {}

Ref<Place> Place::create(Vec2 to) {
    return makeRef<Place>(to);
}
Ref<Action> Place::clone() const {
    return copyOf(*this, to_);
}
void Place::update(float /*t*/) {
    target_->setPosition(to_);
}

Ref<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}
// The function object is copied, so values it captured are duplicated, while anything captured by
// pointer or reference is shared by all clones.
Ref<Action> CallFunc::clone() const {
    return copyOf(*this, fn_);
}
void CallFunc::update(float /*t*/) {
    // Calling an empty std::function would throw, so an empty one does nothing. The callback may
    // stop the action that contains this one, which is why the composites check their target again
    // after updating a part.
    if (fn_) {
        fn_();
    }
}

Ref<RemoveSelf> RemoveSelf::create() {
    return makeRef<RemoveSelf>();
}
Ref<Action> RemoveSelf::clone() const {
    return copyOf(*this);
}
void RemoveSelf::update(float /*t*/) {
    // Removal can end the composite that is running this part, so nothing here uses the action
    // after the call.
    if (target_ != nullptr) {
        target_->removeFromParent();
    }
}

}  // namespace engine
