#pragma once
// The parental gate: asks an adult for the sum of two multiples of ten and takes the two digits of the answer,
// one try per opening, before the level map opens its settings popup.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "screens/PopupParts.h"
#include "shell/input_gate.h"

/// A popup of the level screen (z-order 50). A right answer sets isParentalControlPermitted before the popup
/// hands back to the level screen, and the hand-back says whether it passed; anything else closes it without
/// permission.
class ParentalControl : public popupparts::PopupLayer {
public:
    /// Called at once when the popup starts to close, with true after a right answer: the screen that opened
    /// the gate sets it and opens what the gate guarded only then. May be empty.
    std::function<void(bool passed)> onClosed;

    /// A new gate with a fresh question, or null if the layer cannot be built.
    static engine::Ref<ParentalControl> create();
    /// The gate alone in a scene of its own (nothing in the game uses it).
    static engine::Ref<engine::Scene> createScene();

    ParentalControl() = default;  // use create(); public for makeRef
    bool init() override;

    /// Creates the swallowing touch listener and the back-key listener.
    void registerTouch();
    /// Hands back to the level screen at once and removes the popup 0.5 s later.
    void closeParentalControl();

    /// The two addends of the question (10, 20, 30 or 40 each).
    [[nodiscard]] int firstNumber() const { return firstNumber_; }
    [[nodiscard]] int secondNumber() const { return secondNumber_; }

private:
    void addQuestion();
    void addDigitButtons();
    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    /// The first digit button (in digit order) whose box contains the layer point, or null.
    [[nodiscard]] engine::Sprite* digitButtonAt(engine::Vec2 layerPoint) const;
    void enterDigit(engine::Sprite& button);

    popupparts::Listeners listeners_;
    /// The latest touch point, in this layer's coordinates.
    engine::Vec2 touchPoint_;
    // Non-owning references to children of this layer.
    engine::Sprite* panel_ = nullptr;
    /// Its opacity is the popup's input gate.
    engine::Sprite* closeButton_ = nullptr;
    /// Kept in the close button's opacity: open once its fade-in ends.
    InputGate gate_;
    std::int32_t firstNumber_ = 0;
    std::int32_t secondNumber_ = 0;
    std::int32_t digitsEntered_ = 0;
    std::int32_t firstDigit_ = 0;
    std::int32_t secondDigit_ = 0;
    /// Whether the answer was right (what the hand-back reports).
    bool passed_ = false;
    engine::Label* question_ = nullptr;
    /// Buttons for the digits 0 to 9 in digit order, each tagged with its digit; retained here.
    std::vector<engine::Ref<engine::Sprite>> digitButtons_;
};
