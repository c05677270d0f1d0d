// The layout rules every screen keeps in every window shape, checked over the scene graph.
#include "tests/support/layout_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace layoutcheck {

namespace {

/// Boxes may overstep an edge by this much (design units) before it counts: float rounding of the transforms.
constexpr float kSlack = 0.5F;
/// Anything this far out is parked off screen on purpose (not yet in play, or used up).
constexpr float kParked = 10000.0F;
/// Text keeps this far from the screen's edges (design units): words that touch an edge look cut off.
constexpr float kLabelMargin = 8.0F;
/// Tag of the panel behind a game's deck or tray.
constexpr int kTrayPanelTag = 100100100;
/// A card in play shows at least this share of itself.
constexpr float kCardShare = 0.9F;
/// An object hidden in a level picture may stick in from a screen edge by design (the farm's donkey and the
/// clothes at the left edge show seven eighths of themselves); it shows at least this share.
constexpr float kLooseObjectShare = 0.85F;

/// What a node is, for the rules below.
enum class Role : std::uint8_t { Other, Button, Panel, Label, Card };

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isPanelFile(std::string_view file) {
    return file == "ParentalControl.png" || file == "SettingPopup.png" || file == "SubLevel_Popup.png";
}

/// A game chooser picture: "SubLevel_1.png" to "SubLevel_5.png" (not the panel).
bool isChoiceFile(std::string_view file) {
    return startsWith(file, "SubLevel_") && file.size() > 9 && file[9] >= '0' && file[9] <= '9';
}

/// An object picture standing on its own in a game (in the find game, say), not on a card.
bool isLooseObject(const engine::Node& node) {
    const std::string file = node.fileName();
    const engine::Node* parent = node.parent();
    return startsWith(file, "Level_") && file.find("_Obj_") != std::string::npos && parent != nullptr &&
           parent->kind() == "Layer";
}

Role roleOf(const engine::Node& node) {
    const std::string_view kind = node.kind();
    if (kind == "Label") {
        return Role::Label;
    }
    if (kind != "Sprite") {
        return Role::Other;
    }
    const std::string file = node.fileName();
    if (isPanelFile(file)) {
        return Role::Panel;
    }
    if (startsWith(file, "Button_") || file == "ParentalControlBtn.png" || startsWith(file, "Music") ||
        isChoiceFile(file)) {
        return Role::Button;
    }
    if (startsWith(file, "FlashCard") || isLooseObject(node)) {
        return Role::Card;
    }
    return Role::Other;
}

bool insideWithSlack(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

engine::Rect inset(const engine::Rect& r, float by) {
    return {{r.minX() + by, r.minY() + by}, {r.size.width - 2.0F * by, r.size.height - 2.0F * by}};
}

std::string describe(const engine::Node& node) {
    std::string name = node.fileName();
    if (node.kind() == "Label") {
        name = "label \"" + node.text() + "\"";
    }
    if (name.empty()) {
        name = node.className().empty() ? std::string(node.kind()) : node.className();
    }
    // The screen or game it belongs to: the nearest ancestor of a game class.
    for (const engine::Node* up = node.parent(); up != nullptr; up = up->parent()) {
        if (!up->className().empty()) {
            name += " (in " + up->className() + ")";
            break;
        }
    }
    const engine::Rect box = worldBox(node);
    std::array<char, 96> where{};
    std::snprintf(where.data(), where.size(), " at x %.1f..%.1f, y %.1f..%.1f", static_cast<double>(box.minX()),
                  static_cast<double>(box.maxX()), static_cast<double>(box.minY()), static_cast<double>(box.maxY()));
    return name + where.data();
}

/// The scene walk: carries whether the node lies inside the card review, whose cards fly off screen by design.
class Walk {
public:
    Walk(engine::Size design, std::vector<std::string>& faults) : screen_{{0.0F, 0.0F}, design}, faults_(faults) {}

    /// `carriedMoving`: an ancestor is running an action, so this node moves with it (a card's own pictures).
    void visit(const engine::Node& node, bool inReview, bool carriedMoving = false) {
        if (!node.isVisible()) {
            return;
        }
        inReview = inReview || node.className() == "CardFly";
        const bool moving = carriedMoving || node.numberOfRunningActions() > 0;
        if (node.opacity() > 0 && !parked(node)) {
            checkNode(node, inReview, moving);
        }
        if (node.kind() == "Label") {
            return;  // letters are checked as the label's box
        }
        for (const engine::Ref<engine::Node>& child : node.children()) {
            visit(*child, inReview, moving);
        }
    }

private:
    static bool parked(const engine::Node& node) {
        const engine::Rect box = worldBox(node);
        return std::fabs(box.midX()) > kParked || std::fabs(box.midY()) > kParked;
    }

    void checkNode(const engine::Node& node, bool inReview, bool moving) {
        switch (roleOf(node)) {
            case Role::Button:
                if (!insideWithSlack(worldBox(node), screen_)) {
                    faults_.push_back("off screen: " + describe(node));
                }
                break;
            case Role::Label:
                if (!insideWithSlack(worldBox(node), inset(screen_, kLabelMargin))) {
                    faults_.push_back("off screen or touching its edge: " + describe(node));
                }
                break;
            case Role::Panel:
                checkPanel(node);
                break;
            case Role::Card:
                if (inReview) {
                    checkReviewCard(node);
                    break;
                }
                if (!moving &&
                    shareInside(worldBox(node), screen_) < (isLooseObject(node) ? kLooseObjectShare : kCardShare)) {
                    faults_.push_back("card less than nine tenths on screen: " + describe(node));
                }
                break;
            case Role::Other:
                break;
        }
    }

    /// A card of the review rises from below the screen and falls back there; while its centre is within the
    /// screen's height it is wholly on screen from side to side.
    void checkReviewCard(const engine::Node& node) {
        const engine::Node* review = node.parent();
        if (review == nullptr || review->className() != "CardFly") {
            return;  // a card's own picture moves with it
        }
        const engine::Rect box = worldBox(node);
        const bool withinHeight = box.midY() >= screen_.minY() && box.midY() <= screen_.maxY();
        if (withinHeight && (box.minX() < screen_.minX() - kSlack || box.maxX() > screen_.maxX() + kSlack)) {
            faults_.push_back("review card past the screen's side: " + describe(node));
        }
    }

    /// A popup panel: on screen, and every button, label and picture of its popup inside it. The close button
    /// sits on the panel's edge by design: its centre must be inside. A label on a button (a digit) is held by
    /// its button; its box is the font's full line height, taller than the button itself.
    void checkPanel(const engine::Node& panel) {
        const engine::Rect box = worldBox(panel);
        if (!insideWithSlack(box, screen_)) {
            faults_.push_back("popup panel off screen: " + describe(panel));
        }
        const engine::Node* popup = panel.parent();
        if (popup == nullptr) {
            return;
        }
        for (const engine::Ref<engine::Node>& child : popup->children()) {
            checkHeld(*child, box);
        }
    }

    void checkHeld(const engine::Node& node, const engine::Rect& panel) {
        if (!node.isVisible() || node.kind() == "ColorLayer" || node.kind() == "Particles" ||
            isPanelFile(node.fileName())) {
            return;
        }
        const engine::Rect box = worldBox(node);
        if (node.fileName() == "Button_Close.png") {
            if (!insideWithSlack({{box.midX(), box.midY()}, {0.0F, 0.0F}}, panel)) {
                faults_.push_back("close button not on its panel: " + describe(node));
            }
            return;
        }
        if ((node.kind() == "Sprite" || node.kind() == "Label") && !insideWithSlack(box, panel)) {
            faults_.push_back("not held by its panel: " + describe(node));
        }
    }

    engine::Rect screen_;
    std::vector<std::string>& faults_;
};

}  // namespace

const std::vector<WindowShape>& windowShapes() {
    static const std::vector<WindowShape> shapes{
        {"Tablet1024x768", {1024, 768}},          {"Phone1920x1080", {1920, 1080}},
        {"Phone2340x1080", {2340, 1080}},         {"TabletPortrait768x1024", {768, 1024}},
        {"PhonePortrait1080x1920", {1080, 1920}}, {"Square800x800", {800, 800}},
    };
    return shapes;
}

void PrintTo(const WindowShape& shape, std::ostream* os) {
    *os << shape.name;
}

engine::Rect worldBox(const engine::Node& node) {
    const engine::Transform toWorld = node.nodeToWorldTransform();
    return toWorld.apply(engine::Rect{{0.0F, 0.0F}, node.contentSize()});
}

float shareInside(const engine::Rect& box, const engine::Rect& area) {
    const float full = box.size.width * box.size.height;
    if (full <= 0.0F) {
        return 0.0F;
    }
    const float w = std::min(box.maxX(), area.maxX()) - std::max(box.minX(), area.minX());
    const float h = std::min(box.maxY(), area.maxY()) - std::max(box.minY(), area.minY());
    return w <= 0.0F || h <= 0.0F ? 0.0F : (w * h) / full;
}

/// A game's deck or tray panel (the second colour layer of its backdrop) holds the cards that rest on it: a card
/// at rest whose centre lies on the panel lies wholly on it.
void checkTrayPanels(const engine::Node& node, std::vector<std::string>& faults) {
    const engine::Node* panel = nullptr;
    for (const engine::Ref<engine::Node>& child : node.children()) {
        if (child->kind() == "ColorLayer" && child->tag() == kTrayPanelTag) {
            panel = child.get();
        }
    }
    if (panel != nullptr) {
        const engine::Rect area = worldBox(*panel);
        for (const engine::Ref<engine::Node>& child : node.children()) {
            const engine::Rect box = worldBox(*child);
            const bool atRest = child->isVisible() && child->opacity() > 0 && child->numberOfRunningActions() == 0;
            if (atRest && roleOf(*child) == Role::Card && area.containsPoint({box.midX(), box.midY()}) &&
                !insideWithSlack(box, area)) {
                faults.push_back("card overhangs its tray panel: " + describe(*child));
            }
        }
    }
    for (const engine::Ref<engine::Node>& child : node.children()) {
        checkTrayPanels(*child, faults);
    }
}

std::vector<std::string> checkLayout(const engine::Node& root, engine::Size design) {
    std::vector<std::string> faults;
    Walk(design, faults).visit(root, false);
    checkTrayPanels(root, faults);
    return faults;
}

}  // namespace layoutcheck
