// The drag games' moves and release.
#include "games/DragGame.h"

#include "games/CardMoves.h"
#include "shell/scene_helpers.h"

namespace {

/// Home fade-in after a release: input stays closed while the piece shakes back.
constexpr float kReleaseGateSeconds = 0.55F;

}  // namespace

void DragGame::gameTouchMoved(const GameTouch& touch) {
    engine::Sprite* held = drag.follow(touch);
    if (held == nullptr) {
        return;
    }
    if (engine::Sprite* target = drag.matchingTarget(dragTargets())) {
        rightMove(*held, *target);
    }
}

void DragGame::gameTouchEnded(const GameTouch& touch) {
    if (!drag.isHeldBy(touch)) {
        return;  // another finger, or the piece was already answered during the drag
    }
    engine::Sprite& held = *drag.piece();
    closeInputGate();
    openInputGateAfter(kReleaseGateSeconds);
    if (drag.wrongTarget(dragTargets()) != nullptr) {
        playSound("WrongPut.mp3");  // one sound at most, however many cards lie under it
    }
    if (const std::optional<int> z = releasedZOrder()) {
        held.setLocalZOrder(*z);
    }
    held.runAction(games::shakeAndReturnTo(homeOf(held)));
    drag.drop();
}

int DragGame::indexOf(const std::vector<engine::Ref<engine::Sprite>>& pieces, const engine::Sprite& piece) {
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (pieces[j].get() == &piece) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

int DragGame::heldIndexIn(const std::vector<engine::Ref<engine::Sprite>>& pieces) const {
    return drag.isHolding() ? indexOf(pieces, *drag.piece()) : -1;
}
