#pragma once
// Holds a game to its scene buttons: a touch on Home, RePlay or Next that the game receives while the button
// acts, or the back key while the game takes input, must bring up the right screen soon after.

#include <optional>
#include <set>
#include <string>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace soak {

/// Arms an expectation when the player presses a scene button of a game and checks the scene that follows.
class SceneButtonWatch {
public:
    /// A touch will go down on the running scene (call before the frame that delivers it). The press is judged
    /// when the game receives the touch, after the touches delivered before it in the same frame: a right answer
    /// of one finger may close the gate before another finger's Home arrives, and then Home rightly does nothing.
    void touchDown(engine::Scene& scene);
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
    /// A touch reaches the game at a world point: arms the button it presses, if any.
    void received(engine::Vec2 world);

    /// Sees every touch just before the watched game does (attached to its Home button, drawn above the game's
    /// layer, and never claiming a touch).
    engine::Ref<engine::TouchListener> listener_;

    std::optional<Expectation> expected_;
    std::set<std::string> used_;
};

}  // namespace soak
