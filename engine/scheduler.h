#pragma once
// One-shot delayed callbacks and per-frame updates of nodes, run once per frame before the actions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

/// Runs the schedules of running nodes in the order they were made. A schedule made during frame N first
/// counts time in frame N+1; a one-shot callback fires in the frame where its elapsed time reaches the delay
/// (within 1e-6 s). Each entry keeps its node alive while it waits.
class Scheduler {
public:
    void scheduleOnce(Node* node, std::function<void()> fn, double delaySeconds, const std::string& key);
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    /// Drops the node's one-shot callbacks with `key`.
    void unscheduleKey(Node* node, const std::string& key);
    /// Drops every one-shot callback of the node and its update registration.
    void unscheduleAllFor(Node* node);
    void update(double dt, std::uint64_t frame);
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    void clear();
    [[nodiscard]] std::size_t size() const;

private:
    struct Entry {
        Ref<Node> node;  // null once removed
        std::function<void()> fn;
        double delay = 0.0;
        double elapsed = 0.0;
        std::string key;
        std::uint64_t addedFrame = 0;
        bool isUpdate = false;
    };
    void drop(std::size_t index);
    void compact();

    std::vector<Entry> entries_;
    std::uint64_t frame_ = 0;
    int updating_ = 0;
    bool holes_ = false;
};

}  // namespace engine
