// The shared opening and closing steps of the level map's popups.
#include "screens/PopupParts.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/director.h"
#include "shell/input_gate.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"

namespace popupparts {

namespace {

// Stays well above 1 because fitToScreen shrinks the popup together with this layer: at a popup
// scale of 0.75 the dimmer still stands at 2.25.
constexpr float kDimmerScale = 3.0F;
constexpr std::uint8_t kDimmerOpacity = 180;
constexpr float kDimmerFadeSeconds = 0.5F;
constexpr float kPanelFadeSeconds = 0.5F;
// Slightly longer than the dimmer's and panel's 0.5 s, so input opens only once both are fully
// shown.
constexpr float kCloseButtonFadeSeconds = 0.55F;
constexpr float kRemovalDelaySeconds = 0.5F;
/// Room kept free between a fitted popup and the screen's edges, design units.
constexpr float kFitMargin = 8.0F;

}  // namespace

// The handlers keep references to `popup` and `touchPoint`, so both must outlive the listeners;
// ParentalControl passes its own member. `onBegan` has to update the point itself, as only later
// touch phases do it here.
Listeners listen(engine::Layer& popup, engine::Vec2& touchPoint, std::function<bool(const engine::Touch&)> onBegan,
                 std::function<void(engine::KeyCode)> onKey) {
    Listeners listeners{engine::TouchListener::create(), engine::KeyListener::create()};
    engine::TouchListener& touch = *listeners.touch;
    // A touch that `onBegan` accepts goes no further, so returning true even while the gate is
    // closed shields the map below during the fade.
    touch.swallowTouches = true;
    touch.onBegan = std::move(onBegan);
    touch.onMoved = [&popup, &touchPoint](const engine::Touch& t) {
        touchPoint = popup.convertToNodeSpace(t.location);
    };
    touch.onEnded = touch.onMoved;
    touch.onCancelled = touch.onMoved;
    listeners.key->onReleased = std::move(onKey);
    engine::EventDispatcher& events = engine::Director::instance().events();
    events.addListener(listeners.touch, &popup);
    events.addListener(listeners.key, &popup);
    return listeners;
}

void PopupLayer::onEnter() {
    engine::Layer::onEnter();
    if (!opened_) {
        opened_ = true;
        playSound("PopupOpen.mp3");
    }
}

void openWithDimmer(engine::Layer& popup) {
    engine::Ref<engine::ColorLayer> dimmer = engine::ColorLayer::create(engine::Rgba{0, 0, 0, 255});
    popup.addChild(dimmer);
    dimmer->setScale(kDimmerScale);
    dimmer->setFillsVisibleArea(true);  // dims the bands of a window turned since the screen was built
    dimmer->setOpacity(0);
    dimmer->runAction(engine::FadeTo::create(kDimmerFadeSeconds, kDimmerOpacity));
}

engine::Sprite* addPanel(engine::Layer& popup, const std::string& fileName) {
    engine::Sprite* panel = createSprite(&popup, fileName, screenlayout::designCentre(), 0, 1.0F, 1.0F);
    fadeInFromClear(*panel, kPanelFadeSeconds);
    return panel;
}

// Centres the button on the panel's right edge. For a 900-wide panel in portrait that is 384 + 450
// = 834, past the 768-wide screen until fitToScreen scales the popup.
engine::Sprite* addCloseButton(engine::Layer& popup, const engine::Sprite& panel, float y) {
    const float x = screenlayout::designCentre().x + panel.contentSize().width * 0.5F;
    engine::Sprite* button = createSprite(&popup, "Button_Close.png", {x, y}, 0, 1.0F, 1.0F);
    button->setOpacity(0);
    // A temporary gate is enough because its state lives in the button's opacity, where the
    // popup's own gate reads it.
    InputGate(button).openAfter(kCloseButtonFadeSeconds);  // the popup's gate opens when the fade ends
    return button;
}

engine::Vec2 onPanel(engine::Vec2 landscapePoint) {
    if (screenlayout::isLandscape()) {
        return landscapePoint;  // exactly as given
    }
    constexpr float kCentresApart = 128.0F;  // (512, 384) to (384, 512)
    return {landscapePoint.x - kCentresApart, landscapePoint.y + kCentresApart};
}

// Only ever shrinks. With a 900-wide panel and, say, a 100-wide button in portrait, the width
// gives (768 - 16) / 1000 = 0.752.
void fitToScreen(engine::Layer& popup, const engine::Sprite& panel, const engine::Sprite& closeButton) {
    const engine::Size design = engine::Director::instance().winSize();
    // The close button is centred on the right edge: half of it reaches out on that side; keep the fit
    // symmetric about the centre.
    const float width = panel.contentSize().width + closeButton.contentSize().width;
    const float height = panel.contentSize().height;
    const float scale =
        std::min({1.0F, (design.width - 2.0F * kFitMargin) / width, (design.height - 2.0F * kFitMargin) / height});
    popup.setScale(scale);
}

void fadeInFromClear(engine::Node& node, float seconds) {
    node.setOpacity(0);
    node.runAction(engine::FadeIn::create(seconds));
}

// The opener is told first, while the popup is still on screen. Callers close their gate
// beforehand, since a second call would notify the opener again and queue another removal.
void closePopup(engine::Layer& popup, const std::function<void()>& tellOpener) {
    if (tellOpener) {
        tellOpener();
    }
    popup.runAction(engine::Sequence::create({
        engine::DelayTime::create(kRemovalDelaySeconds),
        engine::CallFunc::create([] { playSound("PopupClose.mp3"); }),
        engine::RemoveSelf::create(),
    }));
}

}  // namespace popupparts
