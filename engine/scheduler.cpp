// Runs one-shot callbacks and per-frame updates of running nodes in the order they were scheduled.

#include "engine/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Schedules wait in one list, and update() walks it by index once per frame, calling node updates
// and firing one-shot callbacks that are due. Removing an entry while a loop runs only empties its
// slot; updating_ counts the running loops, and compact() erases the empty slots when it returns
// to zero. The node's managedSchedules_ follows the number of its live entries, so adding and
// dropping must both adjust it.
constexpr double kTimeEpsilon = 1e-6;
}

void Scheduler::scheduleOnce(Node* node, std::function<void()> fn, double delaySeconds, const std::string& key) {
    if (node == nullptr || !fn) {
        return;
    }
    Entry e;
    e.node = Ref<Node>(node);
    e.fn = std::move(fn);
    e.delay = delaySeconds;
    e.key = key;
    e.addedFrame = frame_;
    entries_.push_back(std::move(e));
    ++node->managedSchedules_;
}

void Scheduler::scheduleUpdate(Node* node) {
    if (node == nullptr) {
        return;
    }
    // A node has at most one live update entry; one-shot callbacks get no such check, so several
    // may share a key.
    const bool present = std::any_of(entries_.begin(), entries_.end(),
                                     [node](const Entry& e) { return e.isUpdate && e.node.get() == node; });
    if (present) {
        return;
    }
    Entry e;
    e.node = Ref<Node>(node);
    e.isUpdate = true;
    e.addedFrame = frame_;
    entries_.push_back(std::move(e));
    ++node->managedSchedules_;
}

void Scheduler::drop(std::size_t index) {
    Entry& e = entries_[index];
    // An emptied slot is left alone, so the node's counter is not lowered twice.
    if (!e.node) {
        return;
    }
    // The counter must change before the reference is released, since that may destroy the node.
    --e.node->managedSchedules_;
    e.node.reset();
    e.fn = nullptr;
    holes_ = true;
    if (updating_ == 0) {
        compact();
    }
}

void Scheduler::compact() {
    if (!holes_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.node; });
    holes_ = false;
}

void Scheduler::unscheduleUpdate(Node* node) {
    // Holding the count up makes drop() leave a hole; compacting here would shift later entries
    // under the index.
    ++updating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].isUpdate && entries_[i].node.get() == node) {
            drop(i);
        }
    }
    --updating_;
    if (updating_ == 0) {
        compact();
    }
}

void Scheduler::unscheduleKey(Node* node, const std::string& key) {
    ++updating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].isUpdate && entries_[i].node.get() == node && entries_[i].key == key) {
            drop(i);
        }
    }
    --updating_;
    if (updating_ == 0) {
        compact();
    }
}

void Scheduler::unscheduleAllFor(Node* node) {
    ++updating_;
    // The counter ends the search early: a node with two entries stops it right after the second
    // is dropped.
    for (std::size_t i = 0; i < entries_.size() && node->managedSchedules_ > 0; ++i) {
        if (entries_[i].node.get() == node) {
            drop(i);
        }
    }
    --updating_;
    if (updating_ == 0) {
        compact();
    }
}

void Scheduler::update(double dt, std::uint64_t frame) {
    frame_ = frame;
    ++updating_;
    // Entries appended by callbacks lie beyond this count and wait for a later frame. Access is by
    // index because such an append may reallocate the list.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].node || entries_[i].addedFrame >= frame) {
            continue;
        }
        const Ref<Node> node = entries_[i].node;  // alive through its callback
        if (entries_[i].isUpdate) {
            node->update(static_cast<float>(dt));
            continue;
        }
        entries_[i].elapsed += dt;
        // Ten steps of 0.1 add up to slightly less than 1.0 in floating point; without the
        // tolerance a one second delay would fire a frame late.
        if (entries_[i].elapsed >= entries_[i].delay - kTimeEpsilon) {
            // The function is moved out and its entry dropped before the call, so the callback can
            // schedule the same key again without meeting its own old entry.
            const std::function<void()> fn = std::move(entries_[i].fn);
            drop(i);
            fn();
        }
    }
    --updating_;
    if (updating_ == 0) {
        compact();
    }
}

void Scheduler::clear() {
    ++updating_;
    // Each entry goes through drop() so that the nodes' counters are lowered too.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        drop(i);
    }
    --updating_;
    entries_.clear();
    holes_ = false;
}

// Empty slots are not counted, as they can remain while a loop runs.
std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return static_cast<bool>(e.node); }));
}

}  // namespace engine
