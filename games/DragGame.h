#pragma once
// The base of the games played by dragging a piece onto its card: the drag's moves and its release, written
// once; each game gives its targets, its right move and where a released piece goes home.

#include <optional>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/DragPiece.h"
#include "games/GameFrame.h"

/// A game frame whose touch-moved and touch-ended hooks drive one held piece. Right moves are taken during the
/// drag; the release closes input for 0.55 s, plays "WrongPut.mp3" at most once when the piece lies over a
/// target of another object, and shakes the piece back home.
class DragGame : public GameFrame {
protected:
    DragGame(GameTraits traits, games::DragRules rules) : GameFrame(traits), drag(rules) {}

    // --- What each drag game supplies -----------------------------------------------------------------------
    /// The cards a held piece is tested against, in the order the game tests them.
    [[nodiscard]] virtual const std::vector<engine::Ref<engine::Sprite>>& dragTargets() const = 0;
    /// The held piece's centre entered `target`, a card of its own object.
    virtual void rightMove(engine::Sprite& piece, engine::Sprite& target) = 0;
    /// Where a released piece goes back to.
    [[nodiscard]] virtual engine::Vec2 homeOf(const engine::Sprite& piece) const = 0;
    /// The z-order a released piece rests at (none: it keeps its own).
    [[nodiscard]] virtual std::optional<int> releasedZOrder() const { return std::nullopt; }

    /// Nothing is held when play starts.
    void resetPlayState() override { drag.drop(); }
    /// The index of `piece` in `pieces`, or -1.
    [[nodiscard]] static int indexOf(const std::vector<engine::Ref<engine::Sprite>>& pieces,
                                     const engine::Sprite& piece);
    /// The index in `pieces` of the held piece, or -1 when none is held.
    [[nodiscard]] int heldIndexIn(const std::vector<engine::Ref<engine::Sprite>>& pieces) const;

    /// The piece under the finger.
    games::DragPiece drag;

private:
    void gameTouchMoved(const GameTouch& touch) final;
    void gameTouchEnded(const GameTouch& touch) final;
};
