// Node life: entering and leaving the running scene, and the node's entry points to actions and schedules
// (which wait while the node is not running and are dropped when it leaves).

#include <algorithm>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/compaction_hold.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

// Moves a node and its subtree in and out of the running state, and routes its actions and
// schedules either to the Director's managers or to the node's own waiting lists. While running_
// is false, runAction and scheduleOnce append to those lists; onEnter sets the flag, hands the
// lists over and then enters the children. onExit empties both sides, clears the flag and lets the
// children leave. It leaves updateScheduled_ alone, so a per-frame update is registered again at
// the next onEnter.
void Node::onEnter() {
    running_ = true;
    Director& director = Director::instance();
    std::vector<Ref<Action>> actions = std::move(waitingActions_);
    waitingActions_.clear();
    for (const Ref<Action>& a : actions) {
        director.actions().add(a, this);
    }
    std::vector<WaitingSchedule> schedules = std::move(waitingSchedules_);
    waitingSchedules_.clear();
    for (WaitingSchedule& s : schedules) {
        director.scheduler().scheduleOnce(this, std::move(s.fn), s.delay, s.key);
    }
    if (updateScheduled_) {
        director.scheduler().scheduleUpdate(this);
    }
    sortChildrenIfNeeded();
    // The copy holds a counted reference to each child, so the loop stays valid and the children
    // stay alive even if an onEnter changes children_.
    const std::vector<Ref<Node>> kids = children_;
    for (const Ref<Node>& c : kids) {
        // An earlier child's onEnter may have moved this one, entered it already or taken this
        // node out of the scene, so all three are checked again for each child.
        if (c->parent_ == this && !c->running_ && running_) {
            c->onEnter();
        }
    }
}

void Node::onExit() {
    // The whole subtree's actions and listeners go; their lists are closed up once, when the top node is out.
    Director& director = Director::instance();
    const CompactionHold hold(director);
    stopAllActions();
    dropSchedules();
    if (!ownListeners_.empty()) {
        director.events().removeListenersFor(this);
    }
    // Cleared before the children leave, so an action or schedule given to this node from a
    // child's onExit goes to a waiting list instead of a manager.
    running_ = false;
    sortChildrenIfNeeded();
    const std::vector<Ref<Node>> kids = children_;
    for (const Ref<Node>& c : kids) {
        if (c->parent_ == this && c->running_) {
            c->onExit();
        }
    }
}

// Returns the action that really runs, which is a copy when the given one already has a target.
// Use the returned pointer, not the argument, to stop it later; it does not own the action.
Action* Node::runAction(const Ref<Action>& action) {
    if (!action) {
        return nullptr;
    }
    Ref<Action> run = action;
    if (run->target() != nullptr) {
        run = action->clone();  // the same action object is already running somewhere: run a copy
    }
    run->startWithTarget(this);
    if (running_) {
        Director::instance().actions().add(run, this);
    } else {
        waitingActions_.push_back(run);
    }
    return run.get();  // NOLINT(clang-analyzer-cplusplus.NewDelete): the manager or the waiting list holds it
}

void Node::stopAllActions() {
    // Taken into a local first, so an action queued as a result of stop() lands in the emptied
    // member list and not in the one being walked.
    std::vector<Ref<Action>> waiting = std::move(waitingActions_);
    waitingActions_.clear();
    for (const Ref<Action>& a : waiting) {
        a->stop();
    }
    if (!actionSlots_.empty()) {
        Director::instance().actions().removeAllFor(this);
    }
}

// Looks in the waiting list by address, then asks the manager only if the action's target is this
// node. A null action is ignored.
void Node::stopAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    const auto it = std::find_if(waitingActions_.begin(), waitingActions_.end(),
                                 [action](const Ref<Action>& a) { return a.get() == action; });
    if (it != waitingActions_.end()) {
        // Erasing may drop the last other reference; this one keeps the action alive until stop()
        // has returned.
        const Ref<Action> keep = *it;
        waitingActions_.erase(it);
        keep->stop();
        return;
    }
    if (!actionSlots_.empty() && action->target() == this) {
        Director::instance().actions().remove(action);
    }
}

// A match in the waiting list ends the search, so the manager is not asked and only the first
// waiting action with the tag is stopped.
void Node::stopActionByTag(int tag) {
    const auto it = std::find_if(waitingActions_.begin(), waitingActions_.end(),
                                 [tag](const Ref<Action>& a) { return a->tag() == tag; });
    if (it != waitingActions_.end()) {
        const Ref<Action> keep = *it;
        waitingActions_.erase(it);
        keep->stop();
        return;
    }
    if (!actionSlots_.empty()) {
        Director::instance().actions().removeByTag(this, tag);
    }
}

Action* Node::actionByTag(int tag) const {
    for (const Ref<Action>& a : waitingActions_) {
        if (a->tag() == tag) {
            return a.get();
        }
    }
    return !actionSlots_.empty() ? Director::instance().actions().byTag(this, tag) : nullptr;
}

int Node::numberOfRunningActions() const {
    return static_cast<int>(waitingActions_.size() + actionSlots_.size());
}

void Node::scheduleOnce(std::function<void()> fn, float delaySeconds, const std::string& key) {
    if (!fn) {
        return;
    }
    // A named schedule replaces the earlier one of that name, whether waiting or managed, so the
    // old one must go before the new one is added. Schedules with an empty key do not replace each
    // other and pile up.
    if (!key.empty()) {
        std::erase_if(waitingSchedules_, [&key](const WaitingSchedule& s) { return s.key == key; });
        if (managedSchedules_ > 0) {
            Director::instance().scheduler().unscheduleKey(this, key);
        }
    }
    if (running_) {
        Director::instance().scheduler().scheduleOnce(this, std::move(fn), delaySeconds, key);
    } else {
        waitingSchedules_.push_back(WaitingSchedule{std::move(fn), delaySeconds, key});
    }
}

void Node::dropSchedules() {
    waitingSchedules_.clear();
    if (managedSchedules_ > 0) {
        Director::instance().scheduler().unscheduleAllFor(this);
    }
}

// Also clears the update flag, which dropSchedules leaves set; otherwise the next onEnter would
// bring the per-frame update back.
void Node::unscheduleAll() {
    updateScheduled_ = false;
    dropSchedules();
}

// The flag makes repeated calls harmless. On a node that is not running only the flag is set, and
// onEnter does the registering.
void Node::scheduleUpdate() {
    if (updateScheduled_) {
        return;
    }
    updateScheduled_ = true;
    if (running_) {
        Director::instance().scheduler().scheduleUpdate(this);
    }
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
    if (managedSchedules_ > 0) {
        Director::instance().scheduler().unscheduleUpdate(this);
    }
}

}  // namespace engine
