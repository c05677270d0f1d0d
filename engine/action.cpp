// Action bases: binding to a target, interval timing in double precision, and instant actions.

#include "engine/action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr float kBeforeEnd = 0.99999994F;  // the largest float below 1: a running action never shows its end
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void FiniteTimeAction::updateTime(double seconds) {
    const double d = duration();
    if (d <= 0.0 || seconds >= d) {
        update(1.0F);
        return;
    }
    update(std::clamp(static_cast<float>(seconds / d), 0.0F, kBeforeEnd));
}

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void IntervalAction::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    if (isDone()) {
        updateTime(static_cast<double>(duration()));
    } else {
        updateTime(elapsed_);
    }
}

bool IntervalAction::isDone() const {
    return elapsed_ >= static_cast<double>(duration()) - kTimeEpsilon;
}

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float /*dt*/) {
    done_ = true;
    update(1.0F);
}

}  // namespace engine
