// Pair the cards: backdrop and tray, the deals, pick-up, drag and completion, release, hint, the flip away.
#include "games/PairCard.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/random.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "games/MoveFeedback.h"
#include "shell/asset_names.h"
#include "shell/levels.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"
#include "shell/shuffle.h"

namespace {

constexpr int kSlots = 4;
/// A completed card's tag: no object number equals it.
constexpr int kCompletedTag = 111;
constexpr std::uint32_t kCardZOrder = 1;
constexpr int kDealtPieceZOrder = 1;
constexpr int kRestingPieceZOrder = 5;
constexpr int kHeldPieceZOrder = 10;
constexpr std::uint8_t kDimmed = 100;
constexpr std::uint8_t kLit = 255;
/// Stencil pixels more opaque than this let the picture through.
constexpr float kStencilAlpha = 0.1F;
constexpr const char* kCardCut = "FlashCardCut_2.png";
constexpr const char* kPieceCut = "FlashCardCut_1.png";

/// Home fade-in after a deal.
constexpr float kDealGateSeconds = 1.5F;
/// From the fourth completion to the flip away, and from the flip away to the next deal.
constexpr float kCloseDelay = 1.0F;
constexpr float kNextDealDelay = 1.0F;

constexpr float kTrayY = 160.0F;
constexpr float kPieceEntryY = -200.0F;
constexpr float kTraySpacing = 150.0F;

/// Tray slot i: four pieces 150 apart under the cards.
engine::Vec2 traySlot(int i) {
    return {screenlayout::pick(287.0F, 159.0F) + kTraySpacing * static_cast<float>(i), kTrayY};
}

/// Card slot i. Landscape: one row at y 504, spread out by the phones' extra width. Portrait: four cards of 200
/// do not fit across 768, so the row folds into two rows of two above the tray, keeping slot order in reading
/// order.
engine::Vec2 cardSlot(int i) {
    const float c = screenlayout::designCentre().x;
    if (screenlayout::isLandscape()) {
        const float p = phonePosChange;
        const std::array<float, kSlots> columns{c - 360.0F - p * 0.5F, c - 120.0F - p / 6.0F, c + 120.0F + p / 6.0F,
                                                c + 360.0F + p * 0.5F};
        return {columns.at(static_cast<std::size_t>(i)), 504.0F};
    }
    const std::array<float, 2> columns{c - 120.0F, c + 120.0F};
    const std::array<float, 2> rows{800.0F, 580.0F};
    return {columns.at(static_cast<std::size_t>(i % 2)), rows.at(static_cast<std::size_t>(i / 2))};
}

/// The picture of `object` inside a clipping node that shows it only where `stencil` is opaque; the picture
/// sits at `pictureAt` in the clipping node's (its parent's) coordinates.
engine::Ref<engine::ClippingNode> clippedPicture(engine::Sprite& stencil, int object, engine::Vec2 pictureAt) {
    engine::Ref<engine::ClippingNode> clip = engine::ClippingNode::create(engine::Ref<engine::Node>(&stencil));
    clip->setAlphaThreshold(kStencilAlpha);
    createSprite(clip.get(), assetname::objectPicture(whichLevel, object), pictureAt, 0, 1.0F, 1.0F);
    return clip;
}

/// The card's left half's centre: where a completed piece comes to rest.
engine::Vec2 leftHalfCentre(const engine::Sprite& card) {
    return {card.position().x - card.contentSize().width * 0.25F, card.position().y};
}

}  // namespace

PairCard::PairCard()
    : DragGame(GameTraits({.number = routes::kPairGame}),
               {.hitTest = games::insideLeftHalf, .heldZOrder = kHeldPieceZOrder}) {}

engine::Ref<engine::Scene> PairCard::createScene() {
    return createSceneWith<PairCard>();
}

void PairCard::buildGame() {
    // A panel 0.7 of the window, centred horizontally, its top edge 318.89 | 425.18 above the bottom: the tray.
    const float height = screenlayout::pick(768.0F, 1024.0F);
    engine::ColorLayer* panel = games::addTwoColourBackdrop(*this, 0.7F, -height / 2.3F);
    for (int i = 0; i < kSlots; ++i) {
        engine::Sprite* card = createSprite(this, games::kCardFace, cardSlot(i), kCardZOrder, 1.0F, 1.0F);
        card->setOpacity(0);
        cards_.emplace_back(card);
        pieces_.emplace_back(createSprite(this, kPieceCut, games::kParkingPosition, kRestingPieceZOrder, 1.0F, 1.0F));
    }
    const float pieceHalfWidth = pieces_.front()->contentSize().width * 0.5F;
    games::widenPanelToHold(*panel, traySlot(0).x - pieceHalfWidth, traySlot(kSlots - 1).x + pieceHalfWidth);
    deck_ = levels::shuffledLevelObjects();
}

int PairCard::heldPiece() const {
    return heldIndexIn(pieces_);
}

void PairCard::openCard() {
    if (deck_.empty()) {
        handOffToReview();
        return;
    }
    openInputGateAfter(kDealGateSeconds);
    std::vector<int> deal;
    for (int i = 0; i < kSlots && !deck_.empty(); ++i) {
        const int object = deck_.front();
        dealCard(*cards_[static_cast<std::size_t>(i)], i, object);
        deal.push_back(object);
        deck_.erase(deck_.begin());
    }
    repeatedShuffle(deal);  // the tray never lies in the cards' order on purpose
    for (std::size_t j = 0; j < deal.size(); ++j) {
        dealPiece(*pieces_[j], static_cast<int>(j), deal[j]);
    }
}

void PairCard::dealCard(engine::Sprite& card, int slot, int object) {
    card.setScale(1.0F);
    const engine::Vec2 home = cardSlot(slot);
    card.setPosition({home.x, home.y + 1000.0F});
    const engine::Size size = card.contentSize();
    // The cut-out shape, drawn on the card's right-middle, lets the full-strength picture through; the whole
    // picture shows dimmed over it.
    engine::Sprite* cut = createSprite(&card, kCardCut, {size.width, size.height * 0.5F}, 0, 1.0F, 1.0F);
    cut->setAnchorPoint({1.0F, 0.5F});
    card.addChild(clippedPicture(*cut, object, {size.width * 0.5F, size.height * 0.5F}), 0);
    games::addObjectPicture(card, whichLevel, object, kDimmed);
    card.setTexture(games::kCardFace);  // it shows its back after the previous deal
    card.setOpacity(kDimmed);
    card.setTag(object);
    card.runAction(games::dropIn(0.1F + 0.1F * static_cast<float>(slot), home));
}

void PairCard::dealPiece(engine::Sprite& piece, int slot, int object) {
    piece.removeAllChildren();
    const engine::Size size = piece.contentSize();
    // The piece's outline, drawn and used as the stencil; the picture is centred as on the card, so the piece
    // shows the picture's left half.
    engine::Sprite* outline = createSprite(&piece, kPieceCut, {size.width * 0.5F, size.height * 0.5F}, 0, 1.0F, 1.0F);
    const engine::Size cardSize = cards_[static_cast<std::size_t>(slot)]->contentSize();
    piece.addChild(clippedPicture(*outline, object, {cardSize.width * 0.5F, cardSize.height * 0.5F}), 0);
    piece.setTag(object);
    piece.setLocalZOrder(kDealtPieceZOrder);
    const engine::Vec2 home = traySlot(slot);
    piece.setPosition({home.x, kPieceEntryY});
    piece.runAction(games::dropIn(0.5F + 0.1F * static_cast<float>(slot), home, false));
}

bool PairCard::gameTouchBegan(const GameTouch& touch) {
    if (drag.isHolding()) {
        return true;  // one piece at a time
    }
    // The first piece under the finger that can still be taken; a used one slides into its card for 0.4 s.
    for (const engine::Ref<engine::Sprite>& piece : pieces_) {
        if (piece->boundingBox().containsPoint(touch.point) && games::DragPiece::canTake(*piece)) {
            drag.pickUp(*piece, touch, 1.1F, 1.0F);
            return true;
        }
    }
    return true;
}

void PairCard::rightMove(engine::Sprite& piece, engine::Sprite& card) {
    drag.place(engine::Sequence::create({
        engine::Spawn::create({games::pulse(0.2F, 0.8F, 1.0F), engine::MoveTo::create(0.4F, leftHalfCentre(card))}),
        engine::Place::create(games::kParkingPosition),
    }));
    // The card and its pictures light up once the piece has slid in.
    games::rewardRightMove(*this, card, piece.tag(), {.restScale = 1.0F, .delay = 0.4F, .finishedTag = kCompletedTag});
    if (isDealComplete()) {
        closeInputGate();
        callOnHomeAfter(kCloseDelay, [this] { closeCard(); });
    }
}

bool PairCard::isDealComplete() const {
    return std::all_of(cards_.begin(), cards_.end(),
                       [](const engine::Ref<engine::Sprite>& card) { return card->tag() == kCompletedTag; });
}

engine::Vec2 PairCard::homeOf(const engine::Sprite& piece) const {
    return traySlot(indexOf(pieces_, piece));
}

std::optional<int> PairCard::releasedZOrder() const {
    return kRestingPieceZOrder;
}

void PairCard::showHint() {
    for (const engine::Ref<engine::Sprite>& card : cards_) {
        for (const engine::Ref<engine::Sprite>& piece : pieces_) {
            if (card->tag() != piece->tag() || card->opacity() == kLit) {
                continue;
            }
            games::hintAt(*card, card->tag(), 1.2F, 1.0F, kDimmed);
            // Every other piece hides wholly for a moment, down to the picture inside its clipping node.
            for (const engine::Ref<engine::Sprite>& other : pieces_) {
                if (other->tag() != piece->tag()) {
                    games::blinkOutWithChildren(*other, 2, 0.25F, 0.5F, 0.25F);
                }
            }
            return;
        }
    }
}

void PairCard::closeCard() {
    for (const engine::Ref<engine::Sprite>& card : cards_) {
        const float delay = 0.1F + 0.15F * static_cast<float>(engine::random32()) /
                                       static_cast<float>(std::numeric_limits<std::uint32_t>::max());
        engine::Sprite* sprite = card.get();
        card->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay),
            engine::ScaleTo::create(games::kFlipHalfSeconds, 0.0F, 1.0F),
            engine::CallFunc::create([sprite] { games::showBackClearing(*sprite); }),
            engine::ScaleTo::create(games::kFlipHalfSeconds, 1.0F),
            engine::Spawn::create({engine::ScaleTo::create(games::kFlipHalfSeconds, 0.0F),
                                   engine::FadeOut::create(games::kFlipHalfSeconds)}),
        }));
    }
    beginTurnAfter(kNextDealDelay);
}

void PairCard::fadeOutPiecesAtEnd() {
    for (const engine::Ref<engine::Sprite>& card : cards_) {
        games::runWithChildren(*card, 1, [] { return engine::FadeOut::create(0.1F); });
    }
}
