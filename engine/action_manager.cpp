// Steps running actions in start order; removal during a step leaves a hole that is compacted afterwards.

#include "engine/action_manager.h"

#include <algorithm>

namespace engine {

void ActionManager::add(const Ref<Action>& action, Node* target) {
    if (!action || target == nullptr) {
        return;
    }
    entries_.push_back(Entry{action, Ref<Node>(target), frame_});
    ++target->managedActions_;
}

void ActionManager::drop(std::size_t index) {
    Entry& e = entries_[index];
    if (!e.action) {
        return;
    }
    const Ref<Action> action = std::move(e.action);
    const Ref<Node> target = std::move(e.target);
    e.action.reset();
    e.target.reset();
    --target->managedActions_;
    holes_ = true;
    action->stop();
    if (updating_ == 0) {
        compact();
    }
}

void ActionManager::compact() {
    if (!holes_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.action; });
    holes_ = false;
}

void ActionManager::update(double dt, std::uint64_t frame) {
    frame_ = frame;
    ++updating_;
    const auto step = static_cast<float>(dt);
    // Actions started during this frame (by input, a schedule or another action's callback) take a zero-time
    // step now, so that a sequence's leading instant parts (a call, a placement, the first animation frame)
    // happen in the frame that started it; their time starts to run in the next frame.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].action) {
            continue;
        }
        const Ref<Action> action = entries_[i].action;  // both stay alive through the step
        const Ref<Node> target = entries_[i].target;
        action->step(entries_[i].addedFrame >= frame ? 0.0F : step);
        if (action->isDone() && entries_[i].action == action) {
            drop(i);
        }
    }
    --updating_;
    if (updating_ == 0) {
        compact();
    }
}

void ActionManager::remove(Action* action) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action.get() == action) {
            drop(i);
            return;
        }
    }
}

void ActionManager::removeAllFor(Node* target) {
    ++updating_;  // stop() may run game code; keep indices stable until the end
    for (std::size_t i = 0; i < entries_.size() && target->managedActions_ > 0; ++i) {
        if (entries_[i].target.get() == target) {
            drop(i);
        }
    }
    --updating_;
    if (updating_ == 0) {
        compact();
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target.get() == target && entries_[i].action && entries_[i].action->tag() == tag) {
            drop(i);
            return;
        }
    }
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    for (const Entry& e : entries_) {
        if (e.target.get() == target && e.action && e.action->tag() == tag) {
            return e.action.get();
        }
    }
    return nullptr;
}

void ActionManager::clear() {
    ++updating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        drop(i);
    }
    --updating_;
    entries_.clear();
    holes_ = false;
}

std::size_t ActionManager::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return static_cast<bool>(e.action); }));
}

}  // namespace engine
