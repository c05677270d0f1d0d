#pragma once
// The press feedback every button shares: the button sound, a pulse to 0.9 and back, then the button's action.

#include <functional>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "shell/scene_helpers.h"

namespace buttonpress {

/// Seconds of each half of the pulse.
constexpr float kPulseHalfSeconds = 0.2F;
constexpr float kPressedScale = 0.9F;

/// Scales `button` to 0.9 over 0.2 s and back to 1.0 over 0.2 s, then calls `then` (if given).
inline void pulse(engine::Node& button, std::function<void()> then = {}) {
    std::vector<engine::Ref<engine::FiniteTimeAction>> steps{
        engine::ScaleTo::create(kPulseHalfSeconds, kPressedScale),
        engine::ScaleTo::create(kPulseHalfSeconds, 1.0F),
    };
    if (then) {
        steps.emplace_back(engine::CallFunc::create(std::move(then)));
    }
    button.runAction(engine::Sequence::create(steps));
}

/// "TapButton.mp3", then the pulse, then `then`.
inline void press(engine::Node& button, std::function<void()> then = {}) {
    TapButton();
    pulse(button, std::move(then));
}

}  // namespace buttonpress
