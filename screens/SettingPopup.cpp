// The settings popup: its music toggle, its microphone button to the recording screen, and closing.
#include "screens/SettingPopup.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "screens/PopupParts.h"
#include "screens/RecordingScreen.h"
#include "shell/button_press.h"
#include "shell/input_gate.h"
#include "shell/music_volume.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr float kFadeSeconds = 0.5F;
const engine::Vec2 kMusicButtonPosition{672.77F, 238.59F};
/// The microphone button stands beside the music button, to its left in the same row, over the panel's music
/// emblem (which it covers whole), so that the row shows the popup's two buttons with the dots between them.
const engine::Vec2 kMicrophoneButtonPosition{362.0F, 238.59F};

}  // namespace

engine::Ref<SettingPopup> SettingPopup::create() {
    return createLayer<SettingPopup>();
}

engine::Ref<engine::Scene> SettingPopup::createScene() {
    return createSceneWith<SettingPopup>();
}

bool SettingPopup::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    popupparts::openWithDimmer(*this);
    panel_ = popupparts::addPanel(*this, "SettingPopup.png");
    closeButton_ = popupparts::addCloseButton(*this, *panel_, screenlayout::pick(639.0F, 767.0F));
    gate_ = InputGate(closeButton_);
    // The given place is the landscape one; in portrait the button keeps its place on the centred panel.
    musicButton_ = createSprite(this, "MusicON.png", popupparts::onPanel(kMusicButtonPosition), 0, 1.0F, 1.0F);
    popupparts::fadeInFromClear(*musicButton_, kFadeSeconds);
    if (Music == 0) {
        musicButton_->setTexture("MusicOFF.png");
    }
    addMicrophoneButton();
    registerTouch();
    return true;
}

void SettingPopup::addMicrophoneButton() {
    microphoneButton_ =
        createSprite(this, "Button_Microphone.png", popupparts::onPanel(kMicrophoneButtonPosition), 0, 1.0F, 1.0F);
    popupparts::fadeInFromClear(*microphoneButton_, kFadeSeconds);
}

void SettingPopup::openRecordingScreen() {
    engine::Director::instance().replaceScene(RecordingScreen::createScene());
}

void SettingPopup::registerTouch() {
    listeners_ = popupparts::listen(
        *this, touchPoint_, [this](const engine::Touch& t) { return onTouchBegan(t); },
        [this](engine::KeyCode key) { onKeyReleased(key); });
}

bool SettingPopup::onTouchBegan(const engine::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.location);
    if (!gate_.isOpen()) {
        return true;
    }
    if (closeButton_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        buttonpress::press(*closeButton_, [this] { closeSettingPopup(); });
    } else if (musicButton_->boundingBox().containsPoint(touchPoint_)) {
        buttonpress::press(*musicButton_);
        toggleMusic();  // the gate stays open: the button can be toggled again at once
    } else if (microphoneButton_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        buttonpress::press(*microphoneButton_, [] { openRecordingScreen(); });
    } else if (!panel_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        closeSettingPopup();
    }
    return true;
}

void SettingPopup::toggleMusic() {
    Music = Music == 1 ? 0 : 1;
    engine::audio().setMusicVolume(musicvolume::forSetting(Music));
    musicButton_->setTexture(Music == 1 ? "MusicON.png" : "MusicOFF.png");
}

void SettingPopup::onKeyReleased(engine::KeyCode key) {
    // Back is ignored during the opening fade and once a close has begun, because both leave the
    // opacity below 255.
    if (key == engine::KeyCode::Back && gate_.isOpen()) {
        gate_.close();
        closeSettingPopup();
    }
}

void SettingPopup::closeSettingPopup() {
    popupparts::closePopup(*this, onClosed);
}
