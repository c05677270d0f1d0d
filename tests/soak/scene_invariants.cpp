// The per-frame scene checks and the input-gate check after an idle spell.
#include "tests/soak/scene_invariants.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/types.h"
#include "tests/soak/scene_walk.h"

namespace soak {

namespace {

/// More nodes than any screen builds, even with every burst of a long card review still attached: a graph
/// that grows past this is leaking nodes while the screen runs.
constexpr std::size_t kMaxNodes = 5000;

bool finite(float v) {
    return std::isfinite(v);
}

bool finite(const engine::Transform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}

std::string describe(const engine::Node& node) {
    std::string text(node.kind());
    if (const std::string& cls = gameClassOf(node); !cls.empty()) {
        text += " " + cls;
    }
    if (const std::string file = node.fileName(); !file.empty()) {
        text += " \"" + file + "\"";
    }
    return text + " tag " + std::to_string(node.tag());
}

// Opacity is an 8-bit value by type, so 0..255 holds for every node; should the type ever widen, the range
// must be checked at run time instead.
using OpacityType = decltype(std::declval<engine::Node>().opacity());
constexpr bool kOpacityIsEightBit = std::is_same_v<OpacityType, std::uint8_t>;

template <class T>
bool opacityInRange(T opacity) {
    if constexpr (kOpacityIsEightBit) {
        return true;
    } else {
        return opacity >= 0 && opacity <= 255;
    }
}

std::string nodeFault(const Visit& v) {
    const engine::Node& n = *v.node;
    if (!finite(n.position().x) || !finite(n.position().y)) {
        return "position is not finite";
    }
    if (!finite(n.scaleX()) || !finite(n.scaleY()) || !finite(n.rotation())) {
        return "scale or rotation is not finite";
    }
    if (!finite(n.contentSize().width) || !finite(n.contentSize().height)) {
        return "content size is not finite";
    }
    if (!finite(v.toWorld)) {
        return "world transform is not finite";
    }
    if (!opacityInRange(n.opacity())) {
        return "opacity " + std::to_string(n.opacity()) + " is outside 0..255";
    }
    return {};
}

/// On the map, at most one popup takes input at a time (its close button at 255). A popup that is closing
/// (close button at 254) may still be there for half a second while the next one fades in.
std::string checkOnePopupAtATime(engine::Node& screen) {
    if (gameClassOf(screen) != "LevelScreen") {
        return {};
    }
    std::string open;
    int count = 0;
    for (const engine::Ref<engine::Node>& child : screen.children()) {
        const std::string& cls = gameClassOf(*child);
        if (cls.empty()) {
            continue;
        }
        const engine::Node* close = findByFile(*child, "Button_Close.png");
        if (close != nullptr && close->opacity() == 255) {
            ++count;
            open += (open.empty() ? "" : ", ") + cls;
        }
    }
    return count > 1 ? "several popups take input at once on the map: " + open : std::string();
}

}  // namespace

std::string SceneInvariants::check(engine::Scene* scene) {
    if (scene == nullptr) {
        return "no scene is running";
    }
    const std::vector<engine::Ref<engine::Node>>& children = scene->children();
    if (children.size() != 1 || children.front()->kind() != "Layer" || gameClassOf(*children.front()).empty()) {
        std::string found;
        for (const engine::Ref<engine::Node>& child : children) {
            found += (found.empty() ? "" : ", ") + describe(*child);
        }
        return "the scene should hold exactly one layer of a game class; it holds [" + found + "]";
    }
    std::string fault;
    std::size_t count = 0;
    walkInDrawingOrder(*scene, [&](const Visit& v) {
        ++count;
        if (const std::string& cls = gameClassOf(*v.node); !cls.empty()) {
            classesSeen_.insert(cls);
        }
        if (fault.empty()) {
            if (std::string problem = nodeFault(v); !problem.empty()) {
                fault = describe(*v.node) + ": " + problem;
            }
        }
    });
    if (fault.empty() && count > kMaxNodes) {
        fault = "the scene graph has grown to " + std::to_string(count) + " nodes";
    }
    if (fault.empty()) {
        fault = checkOnePopupAtATime(*children.front());
    }
    return fault;
}

std::string checkGatesOpenAfterIdle(engine::Scene& scene) {
    engine::Node& screen = *scene.children().front();
    const std::string& cls = gameClassOf(screen);
    engine::Node* top = topGameLayer(scene);
    if (cls == "LevelScreen") {
        if (top != nullptr && top != &screen) {
            engine::Node* close = findByFile(*top, "Button_Close.png");
            if (close == nullptr || close->opacity() != 255) {
                return "the " + gameClassOf(*top) + " popup still takes no input after the idle spell (close button " +
                       (close == nullptr ? std::string("missing") : "at " + std::to_string(close->opacity())) + ")";
            }
            return {};
        }
        engine::Node* background = findByFile(screen, "Level_BG.jpg");
        if (background == nullptr || background->opacity() != 255) {
            return "the map still takes no input after the idle spell (background " +
                   (background == nullptr ? std::string("missing") : "at " + std::to_string(background->opacity())) +
                   ")";
        }
        return {};
    }
    if (cls == "RecordingScreen") {
        return {};  // the grown-ups' recording screen has no input gate: it takes input at all times
    }
    if (engine::Node* home = findByFile(screen, "Button_Home.png")) {
        if (home->opacity() != 255) {
            return cls + " still takes no input after the idle spell (Home at " + std::to_string(home->opacity()) + ")";
        }
        return {};
    }
    return cls + " is still showing after the idle spell; it should have handed over or taken input";
}

}  // namespace soak
