// Odd one out: the colour backdrop, the deck, the deal rising into the grid, the odd and the wrong taps, the hint
// and the cards turning away between deals.
#include "games/OddItems.h"

#include <vector>

#include "engine/actions.h"
#include "engine/random.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "games/HitTests.h"
#include "shell/levels.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"
#include "shell/shuffle.h"

namespace {

constexpr int kObjectsPerLevel = levels::kObjectsPerLevel;
/// Levels 1 to 12 lend odd cards; the last level never does.
constexpr int kSourceLevels = levels::kLevelCount - 1;
/// Home fade-in after each deal: input opens as the last card finishes turning.
constexpr float kDealGateSeconds = 1.02F;
/// Seconds between the cards of a deal (and of the turn-away).
constexpr float kCardStagger = 0.1F;
constexpr float kRiseSeconds = 0.25F;
/// How far below its slot a card starts rising.
constexpr float kRiseDepth = 800.0F;
/// The odd card grows by this, and pulses to it in a hint.
constexpr float kGrowth = 0.05F;
constexpr float kGrowSeconds = 0.25F;
constexpr float kSolvedPause = 0.75F;
constexpr float kHintHalfSeconds = 0.25F;
constexpr int kHintPulses = 2;
constexpr engine::Rgb kGrey{200, 200, 200};
constexpr float kGreySeconds = 0.25F;
constexpr float kGreyHold = 0.5F;
constexpr float kFadeAwaySeconds = 0.1F;
/// From closeCard to the next deal.
constexpr float kNextDealDelay = 1.0F;

}  // namespace

engine::Ref<engine::Scene> OddItems::createScene() {
    return createSceneWith<OddItems>();
}

engine::Vec2 OddItems::slot(int j) {
    // Columns and rows 300 apart about the design centre; phonePosChange plays no part.
    const engine::Vec2 centre = screenlayout::designCentre();
    const float x = centre.x + (j % 2 == 0 ? -150.0F : 150.0F);
    const float y = centre.y + (j < 2 ? 150.0F : -150.0F);
    return {x, y};
}

void OddItems::buildGame() {
    games::addColourBackdrop(*this);
    cardScale_ = 1.3F;
    // Each half of the deck is one shuffle (the second of the first's order), so an object shows up once in
    // each half and never twice in a deal.
    std::vector<int> objects = levels::shuffledLevelObjects();
    deck_.insert(deck_.end(), objects.begin(), objects.end());
    repeatedShuffle(objects);
    deck_.insert(deck_.end(), objects.begin(), objects.end());
    for (engine::Ref<engine::Sprite>& card : cards_) {
        card =
            engine::Ref<engine::Sprite>(createSprite(this, games::kCardBack, games::kParkingPosition, 0, 1.0F, 1.0F));
    }
}

void OddItems::showObject(engine::Sprite& card, int level, int object) {
    games::addObjectPicture(card, level, object, 255);
    card.setTexture(games::kCardFace);
}

void OddItems::openCard() {
    if (deck_.empty()) {
        handOffToReview();  // the cards are already parked
        return;
    }
    openInputGateAfter(kDealGateSeconds);

    std::vector<int> levels;
    for (int level = 1; level <= kSourceLevels; ++level) {
        if (level != whichLevel) {
            levels.push_back(level);
        }
    }
    repeatedShuffle(levels);
    const int level = levels.front();
    const std::uint32_t r1 = engine::random32();
    const std::uint32_t r2 = engine::random32();
    const int object = static_cast<int>(r1 % kObjectsPerLevel) + 1;
    const int oddSlot = static_cast<int>(r2 % kCardCount);

    for (int j = 0; j < kCardCount; ++j) {
        engine::Sprite* card = cards_.at(static_cast<std::size_t>(j)).get();
        const engine::Vec2 target = slot(j);
        card->setPosition({target.x, target.y - kRiseDepth});
        card->setOpacity(255);
        card->setTag(kLevelTag);
        card->setScale(cardScale_);
        const bool odd = j == oddSlot;
        if (odd) {
            oddLevel_ = level;
            oddObject_ = object;
            card->setTag(kOddTag);
        }
        // The level cards turn in slot order, so they take the deck's numbers in slot order.
        auto face = [this, card, odd, level, object] {
            if (odd) {
                showObject(*card, level, object);
                return;
            }
            if (deck_.empty()) {
                return;  // eight deals of three use exactly the 24 numbers
            }
            const int n = deck_.front();
            deck_.pop_front();
            showObject(*card, whichLevel, n);
        };
        games::Steps steps{
            engine::DelayTime::create(kCardStagger * static_cast<float>(j)),
            engine::CallFunc::create([] { playSound("EntryExit.mp3"); }),
            engine::MoveTo::create(kRiseSeconds, target),
        };
        for (engine::Ref<engine::FiniteTimeAction>& step : games::flipSteps(cardScale_, face)) {
            steps.push_back(std::move(step));
        }
        card->runAction(engine::Sequence::create(steps));
    }
}

bool OddItems::gameTouchBegan(const GameTouch& touch) {
    for (const engine::Ref<engine::Sprite>& card : cards_) {
        if (!games::insideBoundingBox(*card, touch.point)) {
            continue;
        }
        TapItem();
        if (card->tag() == kOddTag) {
            tapOddCard(*card);
        } else {
            tapLevelCard(*card);
        }
        break;
    }
    return true;
}

void OddItems::tapOddCard(engine::Sprite& card) {
    games::sayObjectName(oddLevel_, oddObject_);
    closeInputGate();  // until the next deal
    setParticle(this, card.position(), false);
    card.stopAllActions();  // a hint or a twitch
    card.runAction(engine::Sequence::create({
        engine::ScaleTo::create(kGrowSeconds, cardScale_ + kGrowth),
        engine::DelayTime::create(kSolvedPause),
        engine::CallFunc::create([this] { closeCard(); }),
    }));
    for (const engine::Ref<engine::Sprite>& other : cards_) {
        if (other.get() != &card) {
            games::tintAndBackWithChildren(*other, 1, kGrey, kGreySeconds, kGreyHold);
        }
    }
}

void OddItems::tapLevelCard(engine::Sprite& card) const {
    playSound("WrongPut.mp3");
    card.runAction(games::twitch(cardScale_));  // input stays open: the child may try again at once
}

void OddItems::showHint() {
    for (const engine::Ref<engine::Sprite>& card : cards_) {
        if (card->tag() != kOddTag) {
            continue;
        }
        games::sayObjectName(oddLevel_, oddObject_);
        card->runAction(
            engine::Repeat::create(games::pulse(kHintHalfSeconds, cardScale_ + kGrowth, cardScale_), kHintPulses));
        return;
    }
}

void OddItems::closeCard() {
    for (int i = 0; i < kCardCount; ++i) {
        engine::Sprite* card = cards_.at(static_cast<std::size_t>(i)).get();
        games::Steps steps{engine::DelayTime::create(kCardStagger * static_cast<float>(i))};
        for (engine::Ref<engine::FiniteTimeAction>& step :
             games::flipSteps(cardScale_, [card] { games::showBackClearing(*card); })) {
            steps.push_back(std::move(step));
        }
        steps.emplace_back(engine::FadeOut::create(kFadeAwaySeconds));
        steps.emplace_back(engine::Place::create(games::kParkingPosition));
        card->runAction(engine::Sequence::create(steps));
    }
    beginTurnAfter(kNextDealDelay);
}
