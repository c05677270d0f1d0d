/*
 * The map is the only state: a press adds an entry, and erasing it on release is what frees the
 * id.
 */
#include "web/touch_ids.h"

#include <set>

namespace web {

int TouchIds::press(long identifier) {
    if (const auto it = ids_.find(identifier); it != ids_.end()) {
        return it->second;
    }
    // The map is ordered by browser identifier, so the ids in use are gathered first.
    std::set<int> taken;
    for (const auto& [browserId, id] : ids_) {
        taken.insert(id);
    }
    // With 1 and 3 taken, the search stops at 2.
    int id = kMouse + 1;
    while (taken.contains(id)) {
        ++id;
    }
    ids_.emplace(identifier, id);
    return id;
}

std::optional<int> TouchIds::find(long identifier) const {
    if (const auto it = ids_.find(identifier); it != ids_.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<int> TouchIds::release(long identifier) {
    const auto it = ids_.find(identifier);
    if (it == ids_.end()) {
        return std::nullopt;
    }
    const int id = it->second;
    ids_.erase(it);
    return id;
}

}  // namespace web
