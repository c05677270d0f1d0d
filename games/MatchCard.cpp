// Match the cards: backdrop, board and deck, turning up, pick-up, drag and match, release, hint.
#include "games/MatchCard.h"

#include <array>

#include "engine/actions.h"
#include "engine/layer.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "games/MoveFeedback.h"
#include "shell/levels.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr std::uint32_t kBoardZOrder = 1;
constexpr std::uint32_t kDeckZOrder = 5;
constexpr std::uint8_t kFaded = 150;
/// Home fade-in after a card is turned up.
constexpr float kTurnGateSeconds = 0.55F;

/// The cards' scale: 0.85; in portrait 0.7, so that five columns of cards fit the 768-unit width.
float cardScaleHere() {
    return screenlayout::pick(0.85F, 0.7F);
}
/// A pick-up or hint pulse peaks at this multiple of the card's scale (1.0 for 0.85).
constexpr float kPeakOverScale = 1.0F / 0.85F;

/// Board slot j, for C the horizontal centre and p the phones' extra width: three rows, the bottom row only at
/// its two ends. In portrait the columns stand 150 apart instead of 200 (at 200 the outer ones lay at x -16 and
/// 784, half off the screen), and the phones' extra room lies along y, so it does not spread them.
engine::Vec2 boardSlot(int j) {
    const float c = screenlayout::designCentre().x;
    const bool landscape = screenlayout::isLandscape();
    const float p = landscape ? phonePosChange : 0.0F;
    const float step = landscape ? 200.0F : 150.0F;
    const std::array<float, 5> columns{c - 2.0F * step - p / 3.0F, c - step - p / 6.0F, c, c + step + p / 6.0F,
                                       c + 2.0F * step + p / 3.0F};
    const std::array<float, 3> rows{screenlayout::pick(584.0F, 712.0F), screenlayout::pick(384.0F, 512.0F),
                                    screenlayout::pick(184.0F, 312.0F)};
    if (j < 10) {
        return {columns.at(static_cast<std::size_t>(j % 5)), rows.at(static_cast<std::size_t>(j / 5))};
    }
    return {j == 10 ? columns.front() : columns.back(), rows.back()};
}

}  // namespace

engine::Ref<engine::Scene> MatchCard::createScene() {
    return createSceneWith<MatchCard>();
}

void MatchCard::buildGame() {
    // A panel 0.35 of the window, centred horizontally, 128 | 171 above the bottom: behind the deck.
    engine::ColorLayer* panel = games::addTwoColourBackdrop(*this, 0.35F, screenlayout::pick(-256.0F, -341.0F));
    cardScale_ = cardScaleHere();
    deckPosition_ = {screenlayout::designCentre().x, 130.0F};
    for (int j = 0; j < levels::kObjectsPerLevel; ++j) {
        boardCards_.emplace_back(
            createSprite(this, games::kCardFace, boardSlot(j), kBoardZOrder, cardScale_, cardScale_));
        // The fan: offsets -48 to +40, angles -24 to +20 degrees; the last card lies on top.
        engine::Sprite* deckCard = createSprite(
            this, games::kCardBack, {deckPosition_.x + 8.0F * static_cast<float>(j) - 48.0F, deckPosition_.y},
            kDeckZOrder, cardScale_, cardScale_);
        deckCard->setRotation(-24.0F + 4.0F * static_cast<float>(j));
        deckCards_.emplace_back(deckCard);
    }
    games::widenPanelToHold(*panel, deckCards_.front()->boundingBox().minX(), deckCards_.back()->boundingBox().maxX());
    std::vector<int> objects = levels::shuffledLevelObjects();
    for (std::size_t j = 0; j < boardCards_.size(); ++j) {
        games::addObjectPicture(*boardCards_[j], whichLevel, objects[j], kFaded);
        boardCards_[j]->setTag(objects[j]);
        boardCards_[j]->setOpacity(kFaded);
    }
    repeatedShuffle(objects);  // the deck's order is independent of the board's
    for (std::size_t j = 0; j < deckCards_.size(); ++j) {
        games::addObjectPicture(*deckCards_[j], whichLevel, objects[j], 0);
        deckCards_[j]->setTag(objects[j]);
    }
}

void MatchCard::resetPlayState() {
    DragGame::resetPlayState();
    currentIndex_ = static_cast<int>(deckCards_.size());
}

engine::Sprite* MatchCard::cardInPlay() const {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(deckCards_.size())) {
        return nullptr;
    }
    return deckCards_[static_cast<std::size_t>(currentIndex_)].get();
}

void MatchCard::openCard() {
    --currentIndex_;
    engine::Sprite* card = cardInPlay();
    if (card == nullptr) {
        currentIndex_ = -1;
        handOffToReview();  // the board stays lit under the review
        return;
    }
    openInputGateAfter(kTurnGateSeconds);
    card->runAction(engine::RotateTo::create(0.5F, 0.0F));
    card->runAction(engine::MoveTo::create(0.5F, deckPosition_));
    card->runAction(games::flip(cardScale_, [card] { games::showFace(*card); }));
}

bool MatchCard::gameTouchBegan(const GameTouch& touch) {
    // Only the card in play can be picked up, and only one at a time.
    engine::Sprite* card = cardInPlay();
    if (card != nullptr && games::insideBoundingBox(*card, touch.point)) {
        drag.pickUp(*card, touch, cardScale_ * kPeakOverScale, cardScale_);
    }
    return true;
}

void MatchCard::rightMove(engine::Sprite& held, engine::Sprite& boardCard) {
    closeInputGate();
    drag.drop();
    held.setPosition(games::kParkingPosition);
    games::rewardRightMove(*this, boardCard, held.tag(), {.restScale = cardScale_, .delay = 0.0F, .finishedTag = {}});
    openCard();
}

void MatchCard::showHint() {
    const engine::Sprite* card = cardInPlay();
    if (card == nullptr) {
        return;
    }
    for (const engine::Ref<engine::Sprite>& boardCard : boardCards_) {
        if (boardCard->tag() == card->tag()) {
            games::hintAt(*boardCard, boardCard->tag(), cardScale_ * kPeakOverScale, cardScale_, kFaded);
            return;
        }
    }
}
