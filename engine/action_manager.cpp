// Steps running actions in start order; removal leaves a hole that is closed up after the frame's loop or once
// holes outnumber running actions. Each node lists the places of its own actions (Node::actionSlots_).

#include "engine/action_manager.h"

#include <algorithm>

namespace engine {

void ActionManager::add(const Ref<Action>& action, Node* target) {
    if (!action || target == nullptr) {
        return;
    }
    const auto slot = static_cast<std::uint32_t>(target->actionSlots_.size());
    target->actionSlots_.push_back(static_cast<std::uint32_t>(entries_.size()));
    entries_.push_back(Entry{action, Ref<Node>(target), frame_, slot});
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
    // Unlist it from its node: the node's last place moves into the freed one.
    auto& slots = target->actionSlots_;
    const std::uint32_t moved = slots.back();
    slots[e.nodeSlot] = moved;
    entries_[moved].nodeSlot = e.nodeSlot;
    slots.pop_back();
    ++holes_;
    action->stop();
    compactIfSparse();
}

void ActionManager::compactIfSparse() {
    if (updating_ == 0 && holes_ > 0 && holes_ * 2 >= entries_.size()) {
        compact();
    }
}

void ActionManager::compact() {
    if (holes_ == 0) {
        return;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].action) {
            continue;
        }
        if (out != i) {
            entries_[out] = std::move(entries_[i]);
        }
        Entry& e = entries_[out];
        e.target->actionSlots_[e.nodeSlot] = static_cast<std::uint32_t>(out);
        ++out;
    }
    entries_.resize(out);
    holes_ = 0;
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
    if (action == nullptr) {
        return;
    }
    if (const Node* target = action->target()) {
        for (const std::uint32_t index : target->actionSlots_) {
            if (entries_[index].action.get() == action) {
                drop(index);
                return;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action.get() == action) {
            drop(i);
            return;
        }
    }
}

void ActionManager::removeAllFor(Node* target) {
    if (target->actionSlots_.empty()) {
        return;
    }
    if (target->actionSlots_.size() == 1) {
        drop(target->actionSlots_.front());
        return;
    }
    ++updating_;  // stop() may run game code; keep indices stable until the end
    // In start order, as they were started; an action stopped by another's stop() is skipped.
    std::vector<std::uint32_t> mine(target->actionSlots_.begin(), target->actionSlots_.end());
    std::sort(mine.begin(), mine.end());
    for (const std::uint32_t index : mine) {
        if (entries_[index].target.get() == target) {
            drop(index);
        }
    }
    --updating_;
    compactIfSparse();
}

std::size_t ActionManager::firstWithTag(const Node* target, int tag) const {
    std::size_t best = entries_.size();
    for (const std::uint32_t index : target->actionSlots_) {
        if (index < best && entries_[index].action->tag() == tag) {
            best = index;
        }
    }
    return best;
}

void ActionManager::removeByTag(Node* target, int tag) {
    if (const std::size_t index = firstWithTag(target, tag); index < entries_.size()) {
        drop(index);
    }
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    const std::size_t index = firstWithTag(target, tag);
    return index < entries_.size() ? entries_[index].action.get() : nullptr;
}

void ActionManager::clear() {
    ++updating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        drop(i);
    }
    --updating_;
    entries_.clear();
    holes_ = 0;
}

}  // namespace engine
