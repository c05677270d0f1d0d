// The parental gate checks: permission comes only from a right answer, and settings only from permission.
#include "tests/soak/parental_gate_watch.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "shell/settings.h"
#include "tests/soak/scene_walk.h"

namespace soak {

namespace {

/// Every node of the game class `cls` under `root`, in drawing order.
std::vector<engine::Node*> allOfClass(engine::Node& root, const std::string& cls) {
    std::vector<engine::Node*> found;
    walkInDrawingOrder(root, [&](const Visit& v) {
        if (gameClassOf(*v.node) == cls) {
            found.push_back(v.node);
        }
    });
    return found;
}

/// Whether the gate's question label reads a complete, right answer: "a + b = s" with s = a + b.
bool showsRightAnswer(engine::Node& gate) {
    bool right = false;
    walkInDrawingOrder(gate, [&](const Visit& v) {
        int a = 0;
        int b = 0;
        int sum = 0;
        if (v.node->kind() == "Label" && std::sscanf(v.node->text().c_str(), "%d + %d = %d", &a, &b, &sum) == 3 &&
            sum == a + b) {
            right = true;
        }
    });
    return right;
}

}  // namespace

std::string ParentalGateWatch::check(engine::Scene& scene) {
    std::string fault;
    if (isParentalControlPermitted) {
        const std::vector<engine::Node*> gates = allOfClass(scene, "ParentalControl");
        if (gates.empty()) {
            fault = "the settings are permitted while no parental gate is open";
        } else if (std::none_of(gates.begin(), gates.end(), [](engine::Node* g) { return showsRightAnswer(*g); })) {
            fault = "the settings are permitted though no parental gate shows a right answer";
        }
    }
    const std::vector<engine::Node*> popups = allOfClass(scene, "SettingPopup");
    const engine::Node* popup = popups.empty() ? nullptr : popups.back();
    if (fault.empty() && popup != nullptr && popup != settingsPopup_ && !permittedLastFrame_) {
        fault = "a settings popup opened without a passed parental gate";
    }
    settingsPopup_ = popup;
    permittedLastFrame_ = isParentalControlPermitted;
    return fault;
}

}  // namespace soak
