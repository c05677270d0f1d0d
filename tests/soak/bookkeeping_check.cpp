// The bounds of the engine's lists. Every screen, with its popups or its card review, needs fewer than 10
// listeners, 100 running actions, 20 schedules and 60 pictures; the bounds leave room for the busiest moment
// and catch lists that grow without end.
#include "tests/soak/bookkeeping_check.h"

#include <cstddef>

#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/texture.h"

namespace soak {

namespace {

constexpr std::size_t kMaxListeners = 32;
constexpr std::size_t kMaxActions = 1000;
constexpr std::size_t kMaxSchedules = 200;
/// Pictures on screen, plus at most TextureCache::kMaxUnused that no node uses any more and those decoded ahead
/// for the next screen.
constexpr std::size_t kMaxTextures = 150;

std::string tooMany(const char* what, std::size_t count, std::size_t bound) {
    return std::string("the engine holds ") + std::to_string(count) + " " + what + " (more than " +
           std::to_string(bound) + ")";
}

}  // namespace

std::string checkBookkeeping() {
    engine::Director& d = engine::Director::instance();
    if (const std::size_t n = d.events().listenerCount(); n > kMaxListeners) {
        return tooMany("listeners", n, kMaxListeners);
    }
    if (const std::size_t n = d.actions().size(); n > kMaxActions) {
        return tooMany("running actions", n, kMaxActions);
    }
    if (const std::size_t n = d.scheduler().size(); n > kMaxSchedules) {
        return tooMany("schedules", n, kMaxSchedules);
    }
    if (const std::size_t n = engine::TextureCache::instance().size(); n > kMaxTextures) {
        return tooMany("cached pictures", n, kMaxTextures);
    }
    return {};
}

}  // namespace soak
