// The game chooser: five fading-in game pictures on a panel, each starting its game a second after its sparkle.
#include "screens/SubLevelScreen.h"

#include <array>

#include "engine/actions.h"
#include "engine/director.h"
#include "screens/PopupParts.h"
#include "shell/asset_names.h"
#include "shell/button_press.h"
#include "shell/input_gate.h"
#include "shell/preload_plan.h"
#include "shell/scene_helpers.h"
#include "shell/scene_routes.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

/// Close button height (its x is the panel's right edge).
constexpr float kCloseButtonYLandscape = 639.0F;
constexpr float kCloseButtonYPortrait = 767.0F;
constexpr float kChoiceFadeSeconds = 0.5F;
/// From the sparkle on a picture to the start of its game.
constexpr float kStartDelaySeconds = 1.0F;

/// Where choice i sits: three pictures above, two below.
engine::Vec2 choicePosition(int i) {
    struct Place {
        float landscapeX, portraitX, landscapeY, portraitY;
    };
    constexpr std::array<Place, SubLevelScreen::kChoiceCount> kPlaces{{
        {212.0F, 84.0F, 439.0F, 567.0F},
        {512.0F, 384.0F, 439.0F, 567.0F},
        {812.0F, 684.0F, 439.0F, 567.0F},
        {362.0F, 234.0F, 189.0F, 317.0F},
        {662.0F, 534.0F, 189.0F, 317.0F},
    }};
    const Place& p = kPlaces.at(static_cast<std::size_t>(i));
    return {screenlayout::pick(p.landscapeX, p.portraitX), screenlayout::pick(p.landscapeY, p.portraitY)};
}

}  // namespace

bool SubLevelScreen::init() {
    if (!Layer::init()) {
        return false;
    }
    popupparts::openWithDimmer(*this);
    panel_ = popupparts::addPanel(*this, "SubLevel_Popup.png");
    closeButton_ =
        popupparts::addCloseButton(*this, *panel_, screenlayout::pick(kCloseButtonYLandscape, kCloseButtonYPortrait));
    gate_ = InputGate(closeButton_);
    for (int i = 0; i < kChoiceCount; ++i) {
        engine::Sprite* choice =
            createSprite(this, assetname::gameChoicePicture(i + 1), choicePosition(i), 0, 1.0F, 1.0F);
        choices_.emplace_back(choice);
        popupparts::fadeInFromClear(*choice, kChoiceFadeSeconds);
    }
    // In portrait the five pictures span the whole 768-unit width: the popup shrinks so that the panel holding
    // them fits the screen.
    popupparts::fitToScreen(*this, *panel_, *closeButton_);
    registerTouch();
    return true;
}

void SubLevelScreen::onEnter() {
    PopupLayer::onEnter();
    // The chooser waits from when it is shown (it may be built earlier): the games it leads to are read ahead
    // from now, and uploaded once its fade-in is over.
    preloadplan::whileChooserWaits(whichLevel);
}

void SubLevelScreen::registerTouch() {
    listeners_ = popupparts::listen(
        *this, touchPoint_, [this](const engine::Touch& t) { return onTouchBegan(t); },
        [this](engine::KeyCode key) { onKeyReleased(key); });
}

bool SubLevelScreen::onTouchBegan(const engine::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.location);
    if (!gate_.isOpen()) {
        return true;  // swallowed without effect
    }
    if (closeButton_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        buttonpress::press(*closeButton_, [this] { closeSubLevelPopup(); });
        return true;
    }
    for (int i = 0; i < kChoiceCount; ++i) {
        if (choices_[static_cast<std::size_t>(i)]->boundingBox().containsPoint(touchPoint_)) {
            choose(i);
            return true;
        }
    }
    if (!panel_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        closeSubLevelPopup();
    }
    return true;
}

void SubLevelScreen::choose(int index) {
    TapButton();
    gate_.close();  // no way back: the game starts a second later
    engine::Sprite& choice = *choices_[static_cast<std::size_t>(index)];
    setParticle(this, choice.position(), false);
    const int game = index + 1;
    callAfter(choice, kStartDelaySeconds,
              [game] { engine::Director::instance().replaceScene(routes::createGameScene(game)); });
}

void SubLevelScreen::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back || !gate_.isOpen()) {
        return;
    }
    gate_.close();
    closeSubLevelPopup();
}

void SubLevelScreen::closeSubLevelPopup() {
    popupparts::closePopup(*this, onClosed);
}
