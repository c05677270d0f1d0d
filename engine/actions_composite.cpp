// Sequences, spawns and repeats. They drive their parts by running time in double precision, so leftover time
// from one part carries into the next and long chains keep exact timing. A part that stops the whole action
// (a callback that removes the node, say) ends the loop at once.

#include <algorithm>
#include <cmath>

#include "engine/actions.h"

namespace engine {

namespace {

// Tolerance in seconds for deciding that a part has ended. Total durations are rounded to float
// while end times are summed in double, so the final time can fall a hair short of the last end;
// without the tolerance that part might not finish.
constexpr double kTimeEpsilon = 1e-6;

/// A copy of a part. A clone has its original's type, so the cast always succeeds; it is checked all the same.
Ref<FiniteTimeAction> cloneFinite(const Ref<FiniteTimeAction>& a) {
    // The local reference owns the copy until the returned reference has taken hold of it.
    Ref<Action> c = a->clone();
    return Ref<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(c.get()));
}

// Dropping nulls up front lets the loops in Sequence and Spawn use their parts without checking
// each one.
std::vector<Ref<FiniteTimeAction>> withoutNulls(std::vector<Ref<FiniteTimeAction>> actions) {
    std::erase_if(actions, [](const Ref<FiniteTimeAction>& a) { return !a; });
    return actions;
}

// Adds in double and rounds to float once, so a long list does not gather a rounding error per
// part.
float totalDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    double sum = 0.0;
    for (const auto& a : actions) {
        sum += static_cast<double>(a->duration());
    }
    return static_cast<float>(sum);
}

float longestDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    float longest = 0.0F;
    for (const auto& a : actions) {
        longest = std::max(longest, a->duration());
    }
    return longest;
}

}  // namespace

// --- Sequence -------------------------------------------------------------------------------------------

Ref<Sequence> Sequence::create(std::initializer_list<Ref<FiniteTimeAction>> actions) {
    return makeRef<Sequence>(std::vector<Ref<FiniteTimeAction>>(actions));
}

Ref<Sequence> Sequence::create(const std::vector<Ref<FiniteTimeAction>>& actions) {
    return makeRef<Sequence>(actions);
}

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions) : IntervalAction(0.0F) {
    const std::vector<Ref<FiniteTimeAction>> parts = withoutNulls(std::move(actions));
    parts_.reserve(parts.size());
    double end = 0.0;
    for (const auto& a : parts) {
        // Running sum: durations 0.5, 0.25 and 1 give ends 0.5, 0.75 and 1.75. The sums are made
        // once, so a part's duration must not change after this.
        end += static_cast<double>(a->duration());
        parts_.push_back(Part{a, end});
    }
    setDuration(totalDuration(parts));
}

// Copies the parts deeply, since each holds its own progress and target. The constructor works out
// the end times again, and the copy begins unstarted.
Ref<Action> Sequence::clone() const {
    std::vector<Ref<FiniteTimeAction>> parts;
    parts.reserve(parts_.size());
    for (const Part& p : parts_) {
        parts.push_back(cloneFinite(p.action));
    }
    Ref<Sequence> c = makeRef<Sequence>(std::move(parts));
    c->setTag(tag());
    return c;
}

// No part is started here. Each is started by updateTime when its turn comes, so it reads the
// state left by the part before it.
void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

// Entry point when an easing drives the sequence by fraction. Progress only moves forward: an
// eased time that falls back does not undo parts already finished.
void Sequence::update(float t) {
    updateTime(static_cast<double>(t) * static_cast<double>(duration()));
}

// One call may finish several parts. With ends 0.5, 0.75 and 1.75, a time of 0.8 completes the
// first two and runs the third at 0.05.
void Sequence::updateTime(double seconds) {
    // Remembered so that a change of target_ during a part's update reveals that the sequence was
    // stopped from inside.
    Node* const target = target_;
    while (next_ < parts_.size() && target_ == target && target != nullptr) {
        const double start = next_ == 0 ? 0.0 : parts_[next_ - 1].end;
        if (seconds + kTimeEpsilon < start) {
            return;  // not reached yet
        }
        FiniteTimeAction& part = *parts_[next_].action;
        if (!nextStarted_) {
            // Set before the start, so that a stop arriving during it still reaches this part.
            nextStarted_ = true;
            part.startWithTarget(target);
        }
        if (seconds + kTimeEpsilon >= parts_[next_].end) {
            // Holds the part through its own last update, since `part` is a plain reference and a
            // callback may release things.
            const Ref<FiniteTimeAction> keep = parts_[next_].action;
            // Passes the part its full duration, not the time reached, so that it lands on its end
            // value however late the frame is.
            part.updateTime(static_cast<double>(part.duration()));
            if (target_ != target) {
                return;  // the part's callback stopped this sequence
            }
            part.stop();
            ++next_;
            nextStarted_ = false;
            continue;
        }
        part.updateTime(seconds - start);
        return;
    }
}

// Finished parts were stopped in updateTime, so at most the current one needs it. Clearing the
// flag keeps a second call from stopping that part again.
void Sequence::stop() {
    if (nextStarted_ && next_ < parts_.size()) {
        parts_[next_].action->stop();
    }
    nextStarted_ = false;
    IntervalAction::stop();
}

// --- Spawn ----------------------------------------------------------------------------------------------

Ref<Spawn> Spawn::create(std::initializer_list<Ref<FiniteTimeAction>> actions) {
    return makeRef<Spawn>(std::vector<Ref<FiniteTimeAction>>(actions));
}

// finished_ takes its size from actions_, after nulls are dropped; this relies on actions_ being
// declared first in the class.
Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> actions)
    : IntervalAction(0.0F), actions_(withoutNulls(std::move(actions))), finished_(actions_.size(), false) {
    setDuration(longestDuration(actions_));
}

Ref<Action> Spawn::clone() const {
    std::vector<Ref<FiniteTimeAction>> parts;
    for (const auto& a : actions_) {
        parts.push_back(cloneFinite(a));
    }
    Ref<Spawn> c = makeRef<Spawn>(std::move(parts));
    c->setTag(tag());
    return c;
}

// Every part is started before any is updated, so they all capture the same initial state of the
// target.
void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (const auto& a : actions_) {
        a->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    updateTime(static_cast<double>(t) * static_cast<double>(duration()));
}

// Each part gets the same clock, capped at its own duration. With durations 0.5 and 1, a time of
// 0.6 ends the first at 0.5 and runs the second at 0.6.
void Spawn::updateTime(double seconds) {
    Node* const target = target_;
    for (std::size_t i = 0; i < actions_.size() && target_ == target && target != nullptr; ++i) {
        // A finished part must not be updated again, or it would keep forcing its end value on the
        // target and repeat its callbacks.
        if (finished_[i]) {
            continue;
        }
        const Ref<FiniteTimeAction> part = actions_[i];
        const auto d = static_cast<double>(part->duration());
        if (seconds + kTimeEpsilon >= d) {
            finished_[i] = true;
            part->updateTime(d);
            if (target_ == target) {
                part->stop();
            }
        } else {
            part->updateTime(seconds);
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            // Marked first, so that a nested or repeated stop passes over this part.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    IntervalAction::stop();
}

// --- Repeat ---------------------------------------------------------------------------------------------

Ref<Repeat> Repeat::create(const Ref<FiniteTimeAction>& action, int times) {
    return makeRef<Repeat>(action, times);
}

// A negative count becomes 0, and so does the count for a null action. A positive times_ therefore
// guarantees that inner_ is set, which the start and the loop rely on.
Repeat::Repeat(Ref<FiniteTimeAction> action, int times)
    : IntervalAction(0.0F), inner_(std::move(action)), times_(std::max(times, 0)) {
    if (!inner_) {
        times_ = 0;
    }
    setDuration(inner_ ? static_cast<float>(static_cast<double>(inner_->duration()) * times_) : 0.0F);
}

Ref<Action> Repeat::clone() const {
    Ref<Repeat> c = makeRef<Repeat>(inner_ ? cloneFinite(inner_) : nullptr, times_);
    c->setTag(tag());
    return c;
}

// Starts the first round only; updateTime starts each later one when the round before it ends.
void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::update(float t) {
    updateTime(static_cast<double>(t) * static_cast<double>(duration()));
}

// Several rounds can end in one call: with length 0.5 and 3 rounds, a time of 1.2 finishes two and
// runs the third at 0.2. Rounds of zero length all run in the same call.
void Repeat::updateTime(double seconds) {
    Node* const target = target_;
    const auto d = inner_ ? static_cast<double>(inner_->duration()) : 0.0;
    while (done_ < times_ && target_ == target && target != nullptr) {
        // Multiplied afresh for each round, not accumulated, so the boundaries do not drift over
        // many repeats.
        const double start = d * done_;
        if (seconds + kTimeEpsilon >= start + d) {
            inner_->updateTime(d);
            if (target_ != target) {
                return;
            }
            inner_->stop();
            ++done_;
            // Restarting captures new start values, so a MoveBy of 10 repeated 3 times travels 30.
            // The last round is not restarted, which is why stop tests done_ against times_.
            if (done_ < times_) {
                inner_->startWithTarget(target);
            }
            continue;
        }
        inner_->updateTime(seconds - start);
        return;
    }
}

void Repeat::stop() {
    if (done_ < times_ && inner_) {
        inner_->stop();
    }
    IntervalAction::stop();
}

// --- RepeatForever --------------------------------------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(const Ref<IntervalAction>& action) {
    return makeRef<RepeatForever>(action);
}

RepeatForever::RepeatForever(Ref<IntervalAction> action) : inner_(std::move(action)) {}

Ref<Action> RepeatForever::clone() const {
    Ref<Action> innerCopy = inner_->clone();
    Ref<RepeatForever> c = makeRef<RepeatForever>(Ref<IntervalAction>(dynamic_cast<IntervalAction*>(innerCopy.get())));
    c->setTag(tag());
    return c;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

// The inner action keeps its own clock here, unlike the parts of the other composites, which are
// handed a time.
void RepeatForever::step(float dt) {
    if (!inner_ || target_ == nullptr) {
        return;
    }
    Node* const target = target_;
    inner_->step(dt);
    // A zero-length inner action restarts once per frame; a longer one carries its leftover time.
    int guard = 0;
    // At most 1000 restarts per step, so a tiny duration with a long frame cannot hold up the loop
    // indefinitely. It also ends if the inner action's callback stops this one.
    while (target_ == target && inner_->isDone() && guard++ < 1000) {
        // Taken before the restart because it belongs to the round just ended: 0.52 elapsed of 0.5
        // leaves 0.02 for the next round.
        const double leftover = inner_->elapsed() - static_cast<double>(inner_->duration());
        inner_->stop();
        inner_->startWithTarget(target);
        if (inner_->duration() <= 0.0F) {
            break;
        }
        inner_->step(static_cast<float>(std::max(leftover, 0.0)));
    }
}

void RepeatForever::stop() {
    if (inner_) {
        inner_->stop();
    }
    Action::stop();
}

}  // namespace engine
