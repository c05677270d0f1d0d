#pragma once
// Read-ahead threads step aside for drawing: a worker that decodes pictures or sounds for a later screen asks
// to run only on cores that nothing more urgent wants, so it never takes a core from the frame being drawn, and
// frees what a new wish dropped itself, off the game thread.

#include <mutex>
#include <utility>

namespace engine {

/// On a read-ahead worker holding `lock`: frees the results a new wish dropped (`dropped`, left empty) with the
/// lock released, so the game thread neither frees them nor waits for the freeing. False when there were none.
template <typename Results>
bool freeDroppedUnlocked(Results& dropped, std::unique_lock<std::mutex>& lock) {
    if (dropped.empty()) {
        return false;
    }
    Results freed = std::move(dropped);
    dropped.clear();
    lock.unlock();
    freed.clear();
    lock.lock();
    return true;
}

/// Lowers the calling thread to the system's idle class where there is one (Linux and Android; elsewhere the
/// call does nothing). Returns true when the thread was lowered. Safe to call on any thread, more than once.
bool runThisThreadInBackground();

}  // namespace engine
