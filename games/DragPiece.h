#pragma once
// A drag from pick-up to release: which finger holds the piece, where it took it, the targets under it, and
// whether a piece may be taken at all.

#include <optional>
#include <vector>

#include "engine/actions.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/GameTouch.h"
#include "games/HitTests.h"

namespace games {

/// How a game's pieces behave while held: the test that finds a target under the piece, and the z-order a
/// piece takes while held (none: it keeps its own).
struct DragRules {
    HitTest hitTest = insideBoundingBox;
    std::optional<int> heldZOrder;
};

/// The piece one finger drags. A game keeps one as a value member; the piece itself is a child of the game
/// layer (non-owning pointer). A held piece follows only the finger that picked it up; the other fingers'
/// touches are not the drag's.
class DragPiece {
public:
    /// Action tag of a piece's flight onto its target after a right move: while it runs, the piece is used.
    static constexpr int kPlacingTag = 7301;

    explicit DragPiece(DragRules rules) : rules_(rules) {}

    [[nodiscard]] bool isHolding() const { return piece_ != nullptr; }
    [[nodiscard]] engine::Sprite* piece() const { return piece_; }
    /// Whether `touch` is the finger that holds the piece.
    [[nodiscard]] bool isHeldBy(const GameTouch& touch) const { return isHolding() && touch.finger == finger_; }

    /// Whether `piece` may be picked up: it is not parked and not flying onto its target after a right move.
    [[nodiscard]] static bool canTake(const engine::Sprite& piece);
    /// Takes `piece` under `touch`'s finger when nothing is held and the piece can be taken: the item sound,
    /// the held z-order, and a pulse to `peakScale` and back to `restScale` over 0.1 s each. False when refused.
    bool pickUp(engine::Sprite& piece, const GameTouch& touch, float peakScale, float restScale);
    /// The held piece, moved with the finger that holds it; null (nothing moves) for any other finger.
    engine::Sprite* follow(const GameTouch& touch) const;
    /// The right move: the piece runs `flight` (tagged kPlacingTag, so it cannot be taken while it flies) and
    /// the finger lets it go.
    void place(const engine::Ref<engine::Action>& flight);
    /// Lets the piece go.
    void drop() { piece_ = nullptr; }

    /// The first target in order that lies under the held piece's position and shows its object (same tag).
    [[nodiscard]] engine::Sprite* matchingTarget(const std::vector<engine::Ref<engine::Sprite>>& targets) const;
    /// The first target in order under the held piece's position whose tag differs: a wrong drop.
    [[nodiscard]] engine::Sprite* wrongTarget(const std::vector<engine::Ref<engine::Sprite>>& targets) const;

private:
    [[nodiscard]] engine::Sprite* firstUnder(const std::vector<engine::Ref<engine::Sprite>>& targets,
                                             bool sameTag) const;

    DragRules rules_;
    engine::Sprite* piece_ = nullptr;
    int finger_ = 0;
    /// The piece's position minus the touch point at pick-up.
    engine::Vec2 grabOffset_;
};

}  // namespace games
