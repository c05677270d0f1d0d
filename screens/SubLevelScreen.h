#pragma once
// The game chooser: a popup over the level map with the five game pictures of the current level.

#include <functional>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "screens/PopupParts.h"
#include "shell/input_gate.h"
#include "shell/levels.h"

/// A popup layer that the level screen adds to itself at z-order 50. A tapped picture sparkles and, a second
/// later, its game replaces the running scene; the close button, a tap outside the panel or the back key close
/// the popup. Its close button's opacity is its input gate (open only at 255); it swallows every touch.
class SubLevelScreen : public popupparts::PopupLayer {
public:
    /// Called at once when the popup starts to close (the screen that opened it sets it); may be empty.
    std::function<void()> onClosed;

    /// Number of game pictures; index i starts game number i + 1.
    static constexpr int kChoiceCount = levels::kGameCount;

    SubLevelScreen() = default;  // the level screen makes it with makeRef and init()
    bool init() override;
    void onEnter() override;

    /// Closes the popup: tells the level screen at once and removes itself 0.5 s later.
    void closeSubLevelPopup();
    /// Creates the swallowing touch listener and the key listener.
    void registerTouch();

private:
    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    void choose(int index);

    // Non-owning: children of this layer.
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* closeButton_ = nullptr;
    /// Kept in the close button's opacity: open once its fade-in ends.
    InputGate gate_;
    /// The five game pictures in chooser order (retained).
    std::vector<engine::Ref<engine::Sprite>> choices_;
    /// The latest touch, in this layer's coordinates.
    engine::Vec2 touchPoint_;
    popupparts::Listeners listeners_;
};
