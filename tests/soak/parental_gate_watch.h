#pragma once
// Holds the parental gate to its promise: the settings popup opens only right after a right answer.

#include <string>

#include "engine/layer.h"

namespace soak {

/// Watches the permission flag and the settings popups frame by frame.
class ParentalGateWatch {
public:
    /// isParentalControlPermitted is set only while a gate is open that shows a right answer ("a + b = s" with
    /// s = a + b); a settings popup appears only in the frame after one in which the permission was set. Call
    /// after every frame. Returns the fault, or "".
    std::string check(engine::Scene& scene);

private:
    const engine::Node* settingsPopup_ = nullptr;  // the newest one seen last frame; compared only, never followed
    bool permittedLastFrame_ = false;
};

}  // namespace soak
