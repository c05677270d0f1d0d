#pragma once
// A scope in which many actions and listeners go at once (a subtree leaving the scene, a layer emptied).

#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/events.h"

namespace engine {

/// Keeps the action and listener lists from closing up their holes until it goes out of scope.
class CompactionHold {
public:
    explicit CompactionHold(Director& director) : director_(director) {
        director_.actions().holdCompaction();
        director_.events().holdCompaction();
    }
    CompactionHold(const CompactionHold&) = delete;
    CompactionHold& operator=(const CompactionHold&) = delete;
    CompactionHold(CompactionHold&&) = delete;
    CompactionHold& operator=(CompactionHold&&) = delete;
    ~CompactionHold() {
        director_.events().releaseCompaction();
        director_.actions().releaseCompaction();
    }

private:
    Director& director_;
};

}  // namespace engine
