#pragma once
// Bounds on the engine's own lists (listeners, running actions, schedules, cached pictures) while the game runs.

#include <string>

namespace soak {

/// The engine's listener, action, schedule and picture lists stay within what any one screen needs; a list that
/// grows past its bound is holding on to things of screens or popups that are gone. Returns the fault, or "".
[[nodiscard]] std::string checkBookkeeping();

}  // namespace soak
