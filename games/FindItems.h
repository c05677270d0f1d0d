#pragma once
// Find the items: the level picture hides the level's twelve objects; a card at the top names one at a time.

#include <vector>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/FindLayout.h"
#include "games/GameFrame.h"

/// The fourth game (game number 4). The child taps, in the level picture, the object that the card shows: a
/// right find speaks its name, sparkles, pulses and fades, and the card turns to the next object; a wrong tap
/// buzzes and makes the tapped object flinch.
class FindItems : public GameFrame {
public:
    /// A scene holding one new find game (the chooser, RePlay, Next after the grouping game).
    static engine::Ref<engine::Scene> createScene();

    FindItems() : GameFrame(GameTraits({.number = routes::kFindGame, .levelBackground = true})) {}  // createScene()

    /// The twelve object places of the current level in landscape design units (empty for an unknown level).
    /// On the clothes level the edge objects follow the phones' extra width along x, which only landscape has.
    [[nodiscard]] static std::vector<findlayout::ObjectPose> getPoses();
    /// A landscape place as laid out in the current window's design area. In portrait the landscape scene is
    /// shrunk by kPortraitSceneScale about the centre, the level picture with it, so every object stays on
    /// screen and over the spot of the picture drawn for it.
    [[nodiscard]] static findlayout::ObjectPose onScreen(const findlayout::ObjectPose& pose);
    /// 768 / 1024: the landscape width fitted into the portrait width.
    static constexpr float kPortraitSceneScale = 0.75F;

    /// Turns the card to the next object of the order, or ends the game when none is left.
    void openCard();
    /// Turns the card to its back and ends the turn: the frame begins the next one when the card has turned.
    void closeCard();

    /// The object numbers still to be asked, next first.
    [[nodiscard]] const std::vector<int>& order() const { return order_; }
    /// The object the card asks for (0 before the first turn).
    [[nodiscard]] int askedObject() const { return card_ != nullptr ? card_->tag() : 0; }

protected:
    void buildGame() override;
    void beginTurn() override { openCard(); }
    bool gameTouchBegan(const GameTouch& touch) override;
    void showHint() override;
    void fadeOutPiecesAtEnd() override;

private:
    /// In portrait on a tall phone, mirror images of the shrunk picture fill the screen above and below it.
    void extendPictureOverTallScreens();
    /// The first object in number order under `point` that is fully shown and at rest, or null.
    [[nodiscard]] engine::Sprite* objectUnderTouch(engine::Vec2 point) const;
    void flinch(engine::Sprite& object);
    void find(engine::Sprite& object);

    /// The card that names the object to find; its tag is that object's number (non-owning, a child).
    engine::Sprite* card_ = nullptr;
    /// The frame under the card (non-owning, a child).
    engine::Sprite* cardPlace_ = nullptr;
    /// Object numbers still to be asked, next first.
    std::vector<int> order_;
    /// The hidden objects in object-number order (retained); each one's tag is its number.
    std::vector<engine::Ref<engine::Sprite>> objects_;
};
