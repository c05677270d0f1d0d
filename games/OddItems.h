#pragma once
// Odd one out: four cards in a two-by-two grid, three of the current level and one of another level; the child
// taps the one that does not belong.

#include <array>
#include <deque>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/GameFrame.h"

/// The fifth and last game (game number 5). Eight deals of four cards; the odd card comes from another level
/// (never the current one, never level 13), the three level cards take the deck's next numbers in slot order.
class OddItems : public GameFrame {
public:
    /// Tag of the odd card in a deal.
    static constexpr int kOddTag = 100;
    /// Tag of the three cards of the current level in a deal.
    static constexpr int kLevelTag = 1;
    /// Cards in a deal.
    static constexpr int kCardCount = 4;

    /// A scene holding one new odd-one-out game (the chooser, Next after finding the items, RePlay).
    static engine::Ref<engine::Scene> createScene();

    OddItems() : GameFrame(GameTraits({.number = routes::kOddGame})) {}  // use createScene(); public for makeRef

    /// Deals the next four cards, or hands over to the card review when the deck is used up.
    void openCard();
    /// Turns the four cards to their backs, fades and parks them, and deals again 1.0 s later.
    void closeCard();

    /// Grid slot 0 to 3 (top left, top right, bottom left, bottom right), centred on the design centre.
    [[nodiscard]] static engine::Vec2 slot(int j);
    /// Level and object of the current deal's odd card (0 before the first deal).
    [[nodiscard]] int oddLevel() const { return oddLevel_; }
    [[nodiscard]] int oddObject() const { return oddObject_; }
    /// Object numbers of the current level still to be shown, front first.
    [[nodiscard]] const std::deque<int>& deck() const { return deck_; }

protected:
    void buildGame() override;
    void beginTurn() override { openCard(); }
    bool gameTouchBegan(const GameTouch& touch) override;
    void showHint() override;

private:
    void tapOddCard(engine::Sprite& card);
    void tapLevelCard(engine::Sprite& card) const;
    /// Turns `card` face up: the picture of `object` of `level`, then the face texture.
    static void showObject(engine::Sprite& card, int level, int object);

    int oddLevel_ = 0;
    int oddObject_ = 0;
    /// Scale of every card, both axes.
    float cardScale_ = 1.3F;
    /// Two shuffles of 1 to 12, one after the other; each deal takes three from the front.
    std::deque<int> deck_;
    /// The four cards in grid order (retained).
    std::array<engine::Ref<engine::Sprite>, kCardCount> cards_;
};
