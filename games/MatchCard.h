#pragma once
// Match the cards: drag the turned-up card of a fanned deck onto the faded board card of the same object.

#include <vector>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/DragGame.h"

/// The first game (game number 1). Twelve faded board cards, a fanned deck of the same twelve objects in a
/// second order; the top deck card turns up and matches as soon as its centre enters its board card.
class MatchCard : public DragGame {
public:
    /// A scene holding one new match game (the chooser, RePlay).
    static engine::Ref<engine::Scene> createScene();

    MatchCard() : DragGame(GameTraits({.number = routes::kMatchGame}), {}) {}  // use createScene(); for makeRef

    /// Turns up the next deck card, or hands over to the card review when the deck is used up.
    void openCard();

    /// Index in the deck of the card in play: 12 before the first turn, -1 once the game is over.
    [[nodiscard]] int currentIndex() const { return currentIndex_; }

protected:
    void buildGame() override;
    void resetPlayState() override;
    void beginTurn() override { openCard(); }
    bool gameTouchBegan(const GameTouch& touch) override;
    void showHint() override;
    [[nodiscard]] const std::vector<engine::Ref<engine::Sprite>>& dragTargets() const override { return boardCards_; }
    void rightMove(engine::Sprite& held, engine::Sprite& boardCard) override;
    [[nodiscard]] engine::Vec2 homeOf(const engine::Sprite& /*held*/) const override { return deckPosition_; }

private:
    [[nodiscard]] engine::Sprite* cardInPlay() const;

    /// Scale of every card, both axes.
    float cardScale_ = 0.85F;
    /// The board cards in creation order (retained).
    std::vector<engine::Ref<engine::Sprite>> boardCards_;
    /// Where a turned-up card rests.
    engine::Vec2 deckPosition_;
    int currentIndex_ = 0;
    /// The deck cards in creation order (retained); the last one lies on top and turns up first.
    std::vector<engine::Ref<engine::Sprite>> deckCards_;
};
