// Easings: an inner action run with its time fraction reshaped (elastic ease-out, rate ease-out).

#include <cmath>
#include <numbers>

#include "engine/actions.h"

namespace engine {

// The duration is read before the pointer is moved, as the base is initialised ahead of the
// member. A null inner action gives a duration of 0.
EaseAction::EaseAction(Ref<IntervalAction> inner)
    : IntervalAction(inner ? inner->duration() : 0.0F), inner_(std::move(inner)) {}

// The inner action is started along with the wrapper so that it captures its start values; from
// then on it only receives fractions through update.
void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void EaseAction::stop() {
    if (inner_) {
        inner_->stop();
    }
    IntervalAction::stop();
}

namespace {
/// A copy of the eased action (null stays null). A clone has its original's type; the cast checks it.
Ref<IntervalAction> cloneInterval(const Ref<IntervalAction>& a) {
    if (!a) {
        return nullptr;
    }
    Ref<Action> c = a->clone();
    return Ref<IntervalAction>(dynamic_cast<IntervalAction*>(c.get()));
}
}  // namespace

Ref<EaseElasticOut> EaseElasticOut::create(const Ref<IntervalAction>& action, float period) {
    return makeRef<EaseElasticOut>(action, period);
}

EaseElasticOut::EaseElasticOut(Ref<IntervalAction> action, float period)
    : EaseAction(std::move(action)), period_(period) {}

Ref<Action> EaseElasticOut::clone() const {
    Ref<EaseElasticOut> c = makeRef<EaseElasticOut>(cloneInterval(inner_), period_);
    c->setTag(tag());
    return c;
}

// Overshoots by design: with period 0.3, t = 0.15 gives about 1.35, so the inner action must
// accept fractions above 1.
void EaseElasticOut::update(float t) {
    if (!inner_) {
        return;
    }
    float eased = t;
    // The end points skip the formula, which is only nearly exact there, and a period of zero or
    // less falls back to linear time instead of dividing by it.
    if (t > 0.0F && t < 1.0F && period_ > 0.0F) {
        eased =
            std::pow(2.0F, -10.0F * t) * std::sin((t - period_ / 4.0F) * 2.0F * std::numbers::pi_v<float> / period_) +
            1.0F;
    }
    // Anything from 1 upwards becomes exactly 1, the value that makes inner actions assign their
    // end state.
    inner_->update(t >= 1.0F ? 1.0F : eased);
}

Ref<EaseOut> EaseOut::create(const Ref<IntervalAction>& action, float rate) {
    return makeRef<EaseOut>(action, rate);
}

EaseOut::EaseOut(Ref<IntervalAction> action, float rate) : EaseAction(std::move(action)), rate_(rate) {}

Ref<Action> EaseOut::clone() const {
    Ref<EaseOut> c = makeRef<EaseOut>(cloneInterval(inner_), rate_);
    c->setTag(tag());
    return c;
}

void EaseOut::update(float t) {
    if (!inner_) {
        return;
    }
    // A rate of 0 would divide by zero below, so it means linear time.
    if (t >= 1.0F || rate_ == 0.0F) {
        inner_->update(t >= 1.0F ? 1.0F : t);
        return;
    }
    // Rate 2 turns t = 0.25 into 0.5, a quick start and a slow finish; a rate between 0 and 1 does
    // the reverse.
    inner_->update(std::pow(t, 1.0F / rate_));
}

}  // namespace engine
