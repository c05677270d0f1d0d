#pragma once
// The list of running actions, stepped once per frame in the order they were started.

#include <cstdint>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

/// Holds every running action with a counted reference to its target (an action keeps its target alive until
/// it ends). An action added during frame N takes a zero-time step in frame N (its leading instant parts happen
/// then) and its time starts to run in frame N+1. Removal while stepping is safe.
///
/// Each node keeps the places of its own actions in the list, so stopping one node's actions costs time in
/// proportion to that node's actions only, and tearing down a scene is linear in its size. A removed action
/// leaves a hole that is closed up later, at the end of a frame or once holes outnumber running actions.
class ActionManager {
public:
    /// Takes an action that is already bound to `target` (startWithTarget done).
    void add(const Ref<Action>& action, Node* target);
    /// Steps every action started before `frame` by dt seconds; finished actions are stopped and dropped.
    void update(double dt, std::uint64_t frame);
    /// The number of the frame being run (or the last one run, between frames).
    void setFrame(std::uint64_t frame) { frame_ = frame; }

    void remove(Action* action);
    void removeAllFor(Node* target);
    void removeByTag(Node* target, int tag);
    [[nodiscard]] Action* byTag(const Node* target, int tag) const;
    void clear();
    [[nodiscard]] std::size_t size() const { return entries_.size() - holes_; }

    /// While a subtree leaves the scene its actions' holes are left open and closed up once at the end, instead
    /// of moving the survivors each time holes reach half the list. Calls nest.
    void holdCompaction() { ++updating_; }
    void releaseCompaction() {
        --updating_;
        compactIfSparse();
    }

private:
    struct Entry {
        Ref<Action> action;  // null once removed (closed up later)
        Ref<Node> target;
        std::uint64_t addedFrame = 0;
        std::uint32_t nodeSlot = 0;  // where this entry's index sits in the target's list of action places
    };
    void drop(std::size_t index);
    void compactIfSparse();
    void compact();
    /// The index of the target's earliest started action with `tag`, or entries_.size().
    [[nodiscard]] std::size_t firstWithTag(const Node* target, int tag) const;

    std::vector<Entry> entries_;
    std::uint64_t frame_ = 0;
    int updating_ = 0;
    std::size_t holes_ = 0;
};

}  // namespace engine
