// Group the cards: the backdrop over the level picture, the two groups and the tray, the turns, pick-up, drag
// and placement, release, the head voices, the hint and the clearing of a finished turn.
#include "games/GroupCard.h"

#include <algorithm>

#include "engine/actions.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "games/MoveFeedback.h"
#include "shell/levels.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"
#include "shell/shuffle.h"

namespace {

constexpr int kObjectsPerGame = 6;
constexpr int kTraySlots = 4;
constexpr int kHeadB = 5;
constexpr std::uint32_t kGroupZOrder = 0;
constexpr int kHeadZOrder = 2;
constexpr int kWaitingZOrder = 1;
constexpr std::uint32_t kReleasedZOrder = 5;
constexpr int kHeldZOrder = 10;
constexpr std::uint8_t kPlaceFaded = 150;
constexpr std::uint8_t kPlaceHinted = 100;
constexpr std::uint8_t kFull = 255;
/// Distance from a head to its inner places and between the columns and rows of a group.
constexpr float kGroupStep = 200.0F;
/// Gap between the two heads' inner edges and the window's centre line.
constexpr float kHeadOffset = 110.0F;
/// Tilt of the places, alternating by slot.
constexpr float kTilt = 20.0F;
/// Where the heads start above their slots.
constexpr float kDropHeight = 1000.0F;
constexpr float kTrayY = 90.0F;
constexpr float kTrayStep = 150.0F;
constexpr float kRiseFromY = -200.0F;
/// Home fade-ins: a new turn, the second batch.
constexpr float kTurnGateSeconds = 3.5F;
constexpr float kSecondBatchGateSeconds = 1.0F;
/// A placed card's flight onto its place.
constexpr float kFlightSeconds = 0.4F;
constexpr float kSecondBatchDelay = 0.4F;
constexpr float kCloseDelay = 1.0F;
constexpr float kNextTurnDelay = 1.5F;

/// Tilts of the ten group cards, by slot: heads upright, places alternating.
constexpr std::array<float, GroupCard::kGroupCardCount> kSlotTilts{0.0F, -kTilt, kTilt,  -kTilt, kTilt,
                                                                   0.0F, kTilt,  -kTilt, kTilt,  -kTilt};

/// The horizontal spread that phones add to the groups. The layer is widened only in landscape; in portrait the
/// horizontal shifts would push the outer places off the narrow window, so they stay as on a tablet.
float groupSpread() {
    return screenlayout::isLandscape() ? phonePosChange : 0.0F;
}

/// Distance from a group's inner column to its outer column. In portrait the full step would put the tilted
/// outer places' corners 16 units beyond the window's sides; a slightly closer column keeps them whole.
float outerColumnStep() {
    return screenlayout::pick(kGroupStep, 180.0F);
}

std::array<engine::Vec2, GroupCard::kGroupCardCount> layoutGroupSlots() {
    const float c = screenlayout::designCentre().x;
    const float p = groupSpread() / 3.0F;
    const float y = screenlayout::pick(464.0F, 592.0F);
    const float outer = outerColumnStep();
    const engine::Vec2 a{c - kHeadOffset - p, y};
    const engine::Vec2 b{c + kHeadOffset + p, y};
    return {{
        a,
        {a.x - p, a.y + kGroupStep},
        {a.x - p - outer, a.y + kGroupStep},
        {a.x - p - outer, a.y},
        {a.x - p - outer, a.y - kGroupStep},
        b,
        {b.x + p, b.y + kGroupStep},
        {b.x + p + outer, b.y + kGroupStep},
        {b.x + p + outer, b.y},
        {b.x + p + outer, b.y - kGroupStep},
    }};
}

bool isHead(int index) {
    return index == 0 || index == kHeadB;
}

bool isParked(const engine::Node& card) {
    return card.position() == games::kParkingPosition;
}

}  // namespace

GroupCard::GroupCard()
    : DragGame(GameTraits({.number = routes::kGroupGame, .levelBackground = true, .buttonPressesClaimTouch = false}),
               {.hitTest = games::insideBoundingBox, .heldZOrder = kHeldZOrder}) {}

engine::Ref<engine::Scene> GroupCard::createScene() {
    return createSceneWith<GroupCard>();
}

void GroupCard::buildGame() {
    // The level picture (the frame's background) lies under a full-window colour and the tray's panel, 0.62 of
    // the window, whose top edge stands 183 | 244 above the bottom.
    engine::ColorLayer* panel = games::addTwoColourBackdrop(*this, 0.62F, -screenlayout::pick(768.0F, 1024.0F) / 1.75F);
    groupSlots_ = layoutGroupSlots();
    cardScale_ = 0.7F;
    for (std::size_t k = 0; k < groupSlots_.size(); ++k) {
        groupCards_.emplace_back(
            createSprite(this, games::kCardFace, games::kParkingPosition, kGroupZOrder, 1.0F, 1.0F));
    }
    for (std::size_t j = 0; j + 2 < groupSlots_.size(); ++j) {
        trayCards_.emplace_back(
            createSprite(this, games::kCardFace, games::kParkingPosition, kReleasedZOrder, 1.0F, 1.0F));
    }
    const float cardHalfWidth = trayCards_.front()->contentSize().width * cardScale_ * 0.5F;
    games::widenPanelToHold(*panel, trayPosition(0).x - cardHalfWidth, trayPosition(kTraySlots - 1).x + cardHalfWidth);
    const std::vector<int> objects = levels::shuffledLevelObjects();
    gameObjects_.assign(objects.begin(), objects.begin() + kObjectsPerGame);
}

int GroupCard::heldCard() const {
    return heldIndexIn(trayCards_);
}

engine::Vec2 GroupCard::trayPosition(int slot) const {
    return {screenlayout::pick(287.0F, 159.0F) + kTrayStep * static_cast<float>(slot), kTrayY};
}

float GroupCard::riseStartY() const {
    // In portrait on a phone the layer is squeezed vertically about the centre, which brings layer points below
    // zero into view; the waiting batch starts that much lower so that it stays out of sight and out of reach.
    if (isPhone && !screenlayout::isLandscape() && phoneScale > 0.0F) {
        return kRiseFromY - phonePosChange / phoneScale;
    }
    return kRiseFromY;
}

void GroupCard::openCard(bool secondBatch) {
    if (secondBatch) {
        openInputGateAfter(kSecondBatchGateSeconds);
        for (int k = kTraySlots; k < kTrayCardCount; ++k) {
            engine::Sprite& card = *trayCards_.at(static_cast<std::size_t>(k));
            card.setLocalZOrder(kWaitingZOrder);
            card.setVisible(true);
            card.runAction(games::dropIn(0.1F * static_cast<float>(k - kTraySlots), trayPosition(k - kTraySlots)));
        }
        return;
    }
    if (gameObjects_.size() < 2) {
        handOffToReview();  // the group cards are already gone and the tray cards parked
        return;
    }
    openInputGateAfter(kTurnGateSeconds);
    const int a = gameObjects_[0];
    const int b = gameObjects_[1];
    dealGroups(a, b);
    std::vector<int> turn{a, a, b, b};
    gameObjects_.erase(gameObjects_.begin(), gameObjects_.begin() + 2);
    repeatedShuffle(turn);
    dealTray(turn, 0, true);
    repeatedShuffle(turn);  // the second batch comes in its own order
    dealTray(turn, kTraySlots, false);
}

void GroupCard::dealGroups(int objectA, int objectB) {
    for (const engine::Ref<engine::Sprite>& card : groupCards_) {
        card->stopAllActions();
    }
    for (int k = 0; k < kGroupCardCount; ++k) {
        engine::Sprite& card = *groupCards_.at(static_cast<std::size_t>(k));
        const int group = k < kHeadB ? 0 : 1;
        const int object = group == 0 ? objectA : objectB;
        const engine::Vec2 slot = groupSlot(k);
        games::addObjectPicture(card, whichLevel, object, 0);
        if (isHead(k)) {
            // Drops in from above (A first, B a second later) and turns face up.
            card.setOpacity(kFull);
            card.setTag(object + kHeadTagOffset);
            card.setScale(1.0F);
            card.setRotation(0.0F);
            card.setLocalZOrder(kHeadZOrder);
            card.setTexture(games::kCardBack);
            card.setPosition(slot + engine::Vec2{0.0F, kDropHeight});
            games::Steps steps{games::dropIn(static_cast<float>(group), slot)};
            for (engine::Ref<engine::FiniteTimeAction>& step :
                 games::flipSteps(1.0F, [&card] { games::showFace(card); })) {
                steps.push_back(std::move(step));
            }
            card.runAction(engine::Sequence::create(steps));
            continue;
        }
        const int n = k - (group == 0 ? 0 : kHeadB);  // 1 to 4 within the group
        card.setTag(object);
        card.setPosition(slot);
        card.setScale(cardScale_);
        card.setRotation(kSlotTilts.at(static_cast<std::size_t>(k)));
        card.setOpacity(0);
        card.runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(group) + 1.0F + 0.1F * static_cast<float>(n)),
            engine::FadeTo::create(0.1F, kPlaceFaded),
        }));
    }
}

void GroupCard::dealTray(const std::vector<int>& objects, int firstCard, bool rise) {
    for (int j = 0; j < kTraySlots; ++j) {
        const int index = firstCard + j;
        engine::Sprite& card = *trayCards_.at(static_cast<std::size_t>(index));
        const int object = objects.at(static_cast<std::size_t>(j));
        games::addObjectPicture(card, whichLevel, object, kFull);
        card.setTag(object);
        card.setScale(cardScale_);
        card.setRotation(0.0F);
        card.setLocalZOrder(kWaitingZOrder);
        card.setPosition({trayPosition(j).x, riseStartY()});
        // The second batch waits below the window, out of sight until it is called.
        card.setVisible(rise);
        if (rise) {
            card.runAction(games::dropIn(2.5F + 0.1F * static_cast<float>(j), trayPosition(j)));
        }
    }
}

bool GroupCard::headSpeaks(engine::Vec2 point) {
    for (const engine::Ref<engine::Sprite>& card : groupCards_) {
        if (card->scaleX() == 1.0F && card->opacity() == kFull && games::insideBoundingBox(*card, point)) {
            return games::sayNameAtMostOncePerSecond(*background, whichLevel, card->tag() - kHeadTagOffset);
        }
    }
    return false;
}

bool GroupCard::gameTouchBegan(const GameTouch& touch) {
    // A turned-up head speaks its object, at most once a second (the background keeps the time); within the
    // second the touch goes on to the tray.
    if (headSpeaks(touch.point)) {
        return false;
    }
    if (drag.isHolding()) {
        return true;
    }
    for (const engine::Ref<engine::Sprite>& card : trayCards_) {
        if (games::insideBoundingBox(*card, touch.point)) {
            drag.pickUp(*card, touch, cardScale_ + 0.1F, cardScale_);  // a card still flying is refused
            return true;
        }
    }
    return true;  // a touch on nothing is claimed too
}

void GroupCard::rightMove(engine::Sprite& /*held*/, engine::Sprite& place) {
    drag.place(engine::Sequence::create({
        engine::Spawn::create({
            engine::ScaleTo::create(kFlightSeconds, cardScale_),
            engine::RotateTo::create(kFlightSeconds, place.rotation()),
            engine::MoveTo::create(kFlightSeconds, place.position()),
        }),
        engine::Place::create(games::kParkingPosition),
    }));
    // The place lights with its picture once the card has flown in.
    games::rewardRightMove(*this, place, place.tag(),
                           {.restScale = cardScale_, .delay = kFlightSeconds, .finishedTag = kFilledTag});
    const int filled = filledPlaceCount();
    if (filled == kTrayCardCount / 2) {
        closeInputGate();
        callOnHomeAfter(kSecondBatchDelay, [this] { openCard(true); });
    } else if (filled == kTrayCardCount) {
        closeInputGate();
        callOnHomeAfter(kCloseDelay, [this] { closeCard(); });
    }
}

int GroupCard::filledPlaceCount() const {
    return static_cast<int>(std::count_if(groupCards_.begin(), groupCards_.end(),
                                          [](const engine::Ref<engine::Sprite>& c) { return c->tag() == kFilledTag; }));
}

engine::Vec2 GroupCard::homeOf(const engine::Sprite& held) const {
    return trayPosition(indexOf(trayCards_, held) % kTraySlots);  // both batches rest on the same four positions
}

std::optional<int> GroupCard::releasedZOrder() const {
    return static_cast<int>(kReleasedZOrder);
}

void GroupCard::showHint() {
    for (const engine::Ref<engine::Sprite>& tray : trayCards_) {
        if (isParked(*tray)) {
            continue;
        }
        for (const engine::Ref<engine::Sprite>& place : groupCards_) {
            if (place->tag() != tray->tag() || place->opacity() == kFull) {
                continue;
            }
            // The place sprite alone pulses; its picture stays hidden until the place is filled.
            games::hintAt(*place, place->tag(), cardScale_ + 0.1F, cardScale_, kPlaceHinted);
            for (const engine::Ref<engine::Sprite>& other : trayCards_) {
                if (other->tag() != tray->tag()) {
                    games::blinkOutWithChildren(*other, 1, 0.25F, 0.5F, 0.25F);
                }
            }
            return;
        }
    }
}

void GroupCard::closeCard() {
    for (int k = 0; k < kGroupCardCount; ++k) {
        engine::Sprite& card = *groupCards_.at(static_cast<std::size_t>(k));
        if (isHead(k)) {
            // Waits for its places to arrive, turns away and fades out.
            games::Steps steps{engine::DelayTime::create(0.5F)};
            for (engine::Ref<engine::FiniteTimeAction>& step :
                 games::flipSteps(1.0F, [&card] { games::showBackClearing(card); })) {
                steps.push_back(std::move(step));
            }
            steps.emplace_back(engine::FadeOut::create(0.2F));
            card.runAction(engine::Sequence::create(steps));
            continue;
        }
        const engine::Vec2 head = groupSlot(k < kHeadB ? 0 : kHeadB);
        card.runAction(engine::Sequence::create({
            engine::MoveTo::create(0.5F, head),
            engine::CallFunc::create([&card] {
                card.removeAllChildren();
                card.setOpacity(0);
            }),
        }));
    }
    for (const engine::Ref<engine::Sprite>& card : trayCards_) {
        card->removeAllChildren();  // the placed cards stay parked
    }
    beginTurnAfter(kNextTurnDelay);
}
