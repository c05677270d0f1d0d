#pragma once
// Holds a game to its scene buttons: a touch on Home, RePlay or Next while it acts, or the back key while the
// game takes input, must bring up the right screen soon after.

#include <optional>
#include <set>
#include <string>

#include "engine/layer.h"
#include "engine/types.h"

namespace soak {

/// Arms an expectation when the player presses a scene button of a game and checks the scene that follows.
class SceneButtonWatch {
public:
    /// A touch goes down at a world point of the running scene (call before the frame that delivers it).
    void touchDown(engine::Scene& scene, engine::Vec2 world, double now);
    /// The back key is released (call before the frame that delivers it).
    void backKey(engine::Scene& scene, double now);
    /// A new scene started running; returns a fault if it is not the one the pressed button leads to.
    std::string sceneStarted(engine::Scene& scene);
    /// A fault once a pressed button has had a second to change the scene and has not.
    [[nodiscard]] std::string overdue(double now) const;

    /// The buttons whose press has been seen to change the scene: "Home", "RePlay", "Next", "Back".
    [[nodiscard]] const std::set<std::string>& used() const { return used_; }

private:
    struct Expectation {
        std::string button;
        int fromGame = 0;
        /// The game number the next scene must show, or 0 for the level map.
        int toGame = 0;
        double deadline = 0.0;
    };
    void arm(const std::string& name, int fromGame, int toGame, double now);

    std::optional<Expectation> expected_;
    std::set<std::string> used_;
};

}  // namespace soak
