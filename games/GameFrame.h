#pragma once
// The frame every learning game stands on: creation and phone scaling, the intro voice, the Home, Hint, RePlay
// and Next buttons, the input gate, the back key and the hand-off to the card review when the game is over.

#include <functional>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/GameTouch.h"
#include "shell/input_gate.h"
#include "shell/scene_routes.h"
#include "shell/screen_shape.h"

/// What a game tells its frame, as designated values: `GameTraits({.number = routes::kMatchGame})`.
struct GameTraitValues {
    /// 1 match, 2 pair, 3 group, 4 find, 5 odd one out (names the intro voice, picks Next).
    int number = 0;
    /// The level picture is the backdrop (it becomes the frame's background member).
    bool levelBackground = false;
    /// Whether touch-began claims the touch after a Home, RePlay, Next or Hint press.
    bool buttonPressesClaimTouch = true;
};

/// A game's traits, checked when the program is compiled: the number must be a game of the Next chain.
class GameTraits {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): a game writes its traits as one braced value
    consteval GameTraits(GameTraitValues values) : values_(values) {
        if (!routes::isChainGame(values.number)) {
            throw "a game's number must be one of the Next chain";
        }
    }
    [[nodiscard]] constexpr const GameTraitValues& values() const { return values_; }

private:
    GameTraitValues values_;
};

/// Base of the five game layers. A game supplies its board through the hooks below; the frame does the rest.
///
/// The input gate is the Home button's opacity: input is open only while it is exactly 255. Closing it means
/// setting 254 (looks the same) and cancels a pending opening; a fade-in of d seconds on the Home button opens it
/// again d seconds later.
/// Hint, RePlay and Next likewise act only while their own opacity is 255.
class GameFrame : public engine::Layer, public screenshape::Reshapeable {
public:
    /// Builds the layer in the frame's order (layer, phone scaling, intro voice, level picture, the game's
    /// board, buttons, the game's remaining state, the one-second start timers). False if the layer fails.
    bool init() final;

    /// The game number: 1 match, 2 pair, 3 group, 4 find, 5 odd one out (names the intro voice, picks Next).
    [[nodiscard]] int gameNumber() const { return traits_.number; }

    /// Creates the touch and key listeners (scheduled 1.0 s after construction).
    void registerTouch();

    /// Before its first turn (the first second) a game is built again for a new window shape; once begun it
    /// plays on, fitted into the window, and the next screen is built for the new shape.
    [[nodiscard]] bool canRebuildForNewShape() const override { return !touchListener; }
    [[nodiscard]] engine::Ref<engine::Scene> rebuildForNewShape() const override {
        return routes::createGameScene(gameNumber());
    }

protected:
    explicit GameFrame(GameTraits traits) : traits_(traits.values()) {}

    // --- What each game supplies ----------------------------------------------------------------------------
    /// The game's backdrop (beyond the level picture) and its board, deck and other pieces.
    virtual void buildGame() = 0;
    /// The game's remaining state, set after the buttons exist.
    virtual void resetPlayState() {}
    /// Starts the game's next turn (a deal, a turned-up card, a new group, the next object to find); when
    /// nothing is left it calls handOffToReview(). First called 1.0 s after construction.
    virtual void beginTurn() = 0;
    /// A touch began that no frame button took (gate open). Returns whether the touch is claimed: only a
    /// claimed touch's moves and end reach the two hooks after it.
    virtual bool gameTouchBegan(const GameTouch& /*touch*/) { return true; }
    /// A claimed touch moved or ended. A cancelled touch counts as ended.
    virtual void gameTouchMoved(const GameTouch& /*touch*/) {}
    virtual void gameTouchEnded(const GameTouch& /*touch*/) {}
    /// The game's own hint, after the frame's Hint press.
    virtual void showHint() {}
    /// Fades of the game's own pieces that end its board; runs in the hand-off between the Home fade-in and the
    /// burst.
    virtual void fadeOutPiecesAtEnd() {}

    // --- What the frame offers the games ------------------------------------------------------------------
    /// The end-of-game hand-off: Hint hidden, RePlay and Next shown, Home fades in over 0.5 s, the big burst,
    /// and the card review at z-order 10.
    void handOffToReview();
    /// Closes the input gate (Home at 254), cancelling a pending opening.
    void closeInputGate();
    /// Opens the input gate when a fade-in of `seconds` on the Home button completes.
    void openInputGateAfter(float seconds);
    [[nodiscard]] bool isInputOpen() const;
    /// Begins the next turn `seconds` from now (run on this layer): the common end of a finished turn.
    void beginTurnAfter(float seconds);
    /// Runs on the Home button a delay of `seconds` followed by `then` (a turn's timed end).
    void callOnHomeAfter(float seconds, std::function<void()> then);
    /// True while a button acts (opacity exactly 255).
    [[nodiscard]] static bool isActive(const engine::Node* button);

    engine::Ref<engine::KeyListener> keyListener;
    engine::Ref<engine::TouchListener> touchListener;
    /// The level picture in games that use it (non-owning: a child of this layer), else null.
    engine::Sprite* background = nullptr;
    // The four buttons; non-owning, children of this layer.
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* replayButton = nullptr;
    engine::Sprite* hintButton = nullptr;

private:
    void createButtons();
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    /// Home, RePlay and Next: button sound, gate closed for good, press feedback, then the scene change.
    void pressSceneButton(engine::Sprite* button, engine::Ref<engine::Scene> (*target)(int gameNumber));
    void pressHint();

    /// The touch as the hooks receive it: its finger, and the point in this layer's own coordinates.
    [[nodiscard]] GameTouch gameTouch(const engine::Touch& touch);

    GameTraitValues traits_;
    /// The latest touch, in this layer's own coordinates.
    engine::Vec2 touchPoint_;
    /// Kept in the Home button's opacity.
    InputGate gate_;
};
