#pragma once
// Pair the cards: drag each jigsaw piece of the tray onto the card whose picture it completes.

#include <vector>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/DragGame.h"

/// The second game (game number 2). Three deals of four cards, each dimmed but for a cut-out shape, and four
/// jigsaw pieces in a tray; a piece completes its card the moment its centre enters the card's left half.
class PairCard : public DragGame {
public:
    /// A scene holding one new pairing game (the chooser, the match game's Next, RePlay).
    static engine::Ref<engine::Scene> createScene();

    PairCard();  // use createScene(); public for makeRef

    /// Deals the next four objects, or hands over to the card review when every object has been dealt.
    void openCard();
    /// Flips the four completed cards away and deals again 1.0 s later.
    void closeCard();

    /// Objects not dealt yet, in deal order.
    [[nodiscard]] const std::vector<int>& deck() const { return deck_; }
    /// Index in tray order of the piece the finger holds, -1 when none.
    [[nodiscard]] int heldPiece() const;

protected:
    void beginTurn() override { openCard(); }
    void buildGame() override;
    bool gameTouchBegan(const GameTouch& touch) override;
    void showHint() override;
    void fadeOutPiecesAtEnd() override;
    [[nodiscard]] const std::vector<engine::Ref<engine::Sprite>>& dragTargets() const override { return cards_; }
    void rightMove(engine::Sprite& piece, engine::Sprite& card) override;
    [[nodiscard]] engine::Vec2 homeOf(const engine::Sprite& piece) const override;
    [[nodiscard]] std::optional<int> releasedZOrder() const override;

private:
    void dealCard(engine::Sprite& card, int slot, int object);
    void dealPiece(engine::Sprite& piece, int slot, int object);
    [[nodiscard]] bool isDealComplete() const;

    /// Objects not dealt yet; each deal takes the first four.
    std::vector<int> deck_;
    /// The four cards of the row, in slot order (retained).
    std::vector<engine::Ref<engine::Sprite>> cards_;
    /// The four pieces, in tray order (retained).
    std::vector<engine::Ref<engine::Sprite>> pieces_;
};
