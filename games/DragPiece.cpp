// The drag of one piece by one finger.
#include "games/DragPiece.h"

#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "shell/scene_helpers.h"

namespace games {

namespace {

constexpr float kPickUpPulseSeconds = 0.1F;

}  // namespace

bool DragPiece::canTake(const engine::Sprite& piece) {
    return piece.position() != kParkingPosition && piece.actionByTag(kPlacingTag) == nullptr;
}

// Every refusal comes before the first change, so a second finger cannot disturb a held piece or
// play the sound.
bool DragPiece::pickUp(engine::Sprite& piece, const GameTouch& touch, float peakScale, float restScale) {
    if (isHolding() || !canTake(piece)) {
        return false;
    }
    TapItem();
    piece_ = &piece;
    finger_ = touch.finger;
    // Keeps the piece from jumping to the finger: at (300, 200) touched at (310, 190) the offset
    // is (-10, 10), so a finger at (400, 250) puts it at (390, 260).
    grabOffset_ = piece.position() - touch.point;
    if (rules_.heldZOrder) {
        piece.setLocalZOrder(*rules_.heldZOrder);  // above the cards and the other pieces
    }
    piece.runAction(pulse(kPickUpPulseSeconds, peakScale, restScale));
    return true;
}

engine::Sprite* DragPiece::follow(const GameTouch& touch) const {
    if (!isHeldBy(touch)) {
        return nullptr;
    }
    piece_->setPosition(touch.point + grabOffset_);
    return piece_;
}

void DragPiece::place(const engine::Ref<engine::Action>& flight) {
    if (piece_ == nullptr) {
        return;
    }
    // Tagged before the piece is let go, so canTake already refuses it once `piece_` is null.
    flight->setTag(kPlacingTag);
    piece_->runAction(flight);
    drop();
}

engine::Sprite* DragPiece::matchingTarget(const std::vector<engine::Ref<engine::Sprite>>& targets) const {
    return firstUnder(targets, true);
}

engine::Sprite* DragPiece::wrongTarget(const std::vector<engine::Ref<engine::Sprite>>& targets) const {
    return firstUnder(targets, false);
}

// For a piece tagged 3, a target tagged 5 gives false == false in wrongTarget's search and is
// hit-tested, but matchingTarget's search passes it over. The point tested is the piece's
// position, not the finger's.
engine::Sprite* DragPiece::firstUnder(const std::vector<engine::Ref<engine::Sprite>>& targets, bool sameTag) const {
    if (piece_ == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<engine::Sprite>& target : targets) {
        if ((target->tag() == piece_->tag()) == sameTag && rules_.hitTest(*target, piece_->position())) {
            return target.get();
        }
    }
    return nullptr;
}

}  // namespace games
