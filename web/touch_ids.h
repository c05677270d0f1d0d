#pragma once
// Engine touch ids for the browser's touch identifiers: the mouse is touch 0, each finger gets the smallest id
// from 1 up that no other finger on the screen holds, for as long as it stays down.

#include <map>
#include <optional>

namespace web {

/// Hands out and takes back engine touch ids for browser touch identifiers.
class TouchIds {
public:
    static constexpr int kMouse = 0;

    /// The id for a finger that went down (the same id again if the browser repeats the start).
    int press(long identifier);
    /// The id of a finger that is down, or nullopt for one this page never saw go down.
    [[nodiscard]] std::optional<int> find(long identifier) const;
    /// The id of a finger that lifted or was cancelled, which becomes free again; nullopt if unknown.
    std::optional<int> release(long identifier);
    [[nodiscard]] std::size_t down() const { return ids_.size(); }

private:
    std::map<long, int> ids_;  // browser identifier -> engine touch id
};

}  // namespace web
