#pragma once
// The settings popup behind the parental gate: one toggle that switches the background music on or off, and
// the way to the grown-ups' recording screen.

#include <functional>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "screens/PopupParts.h"
#include "shell/input_gate.h"

/// A popup of the level screen (z-order 50). The setting itself lives in the settings variable Music.
class SettingPopup : public popupparts::PopupLayer {
public:
    /// Called at once when the popup starts to close (the screen that opened it sets it); may be empty.
    std::function<void()> onClosed;

    /// A new popup showing the current music setting, or null if the layer cannot be built.
    static engine::Ref<SettingPopup> create();
    /// The popup alone in a scene of its own (nothing in the game uses it).
    static engine::Ref<engine::Scene> createScene();

    SettingPopup() = default;  // use create(); public for makeRef
    bool init() override;

    /// Creates the swallowing touch listener and the back-key listener.
    void registerTouch();
    /// Hands back to the level screen at once and removes the popup 0.5 s later.
    void closeSettingPopup();

private:
    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    /// Switches Music and the music volume, and shows the matching picture.
    void toggleMusic();
    /// The microphone button to the left of the music button, fading in with it.
    void addMicrophoneButton();
    /// Replaces the level screen with the recording screen.
    static void openRecordingScreen();

    popupparts::Listeners listeners_;
    /// The latest touch point, in this layer's coordinates.
    engine::Vec2 touchPoint_;
    // Non-owning references to children of this layer.
    engine::Sprite* panel_ = nullptr;
    /// Its opacity is the popup's input gate.
    engine::Sprite* closeButton_ = nullptr;
    /// Kept in the close button's opacity: open once its fade-in ends.
    InputGate gate_;
    /// Shows "MusicON.png" or "MusicOFF.png".
    engine::Sprite* musicButton_ = nullptr;
    /// "Button_Microphone.png", beside the music button: opens the recording screen.
    engine::Sprite* microphoneButton_ = nullptr;
};
