// The card review: dimmer, twelve shuffled cards, the throw loop and the tap-to-flip.
#include "games/CardFly.h"

#include <cstdint>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/random.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "shell/levels.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"
#include "shell/shuffle.h"

namespace {

/// Where cards wait, below the screen; a flight also lands at this height.
constexpr float kThrowY = -250.0F;
constexpr std::uint8_t kDimmed = 180;

/// A draw as a fraction 0..1, both ends included (double precision).
double unitInclusive(std::uint32_t r) {
    return static_cast<double>(r) / 4294967295.0;
}
/// A draw as a fraction 0..1 in single precision (r * 2^-32; the largest draws round up to 1).
float unitSingle(std::uint32_t r) {
    return static_cast<float>(r) * 0x1p-32F;
}

/// Start and landing x: spread evenly over 150 - p to (874 | 618) + p, p the phones' extra room. That room lies
/// along the long axis, the one the phone scaling shrinks: across in landscape only.
float throwX(std::uint32_t r) {
    const float p = screenlayout::isLandscape() ? phonePosChange : 0.0F;
    const float low = 150.0F - p;
    const float high = screenlayout::pick(874.0F, 618.0F) + p;
    return low + (high - low) * unitSingle(r);
}

/// Start and landing height: below the screen. In portrait the phones' extra room lies below and above, so the
/// cards start and land that much lower to stay out of sight.
float throwY() {
    return kThrowY - (screenlayout::isLandscape() ? 0.0F : phonePosChange);
}

bool isIdle(const engine::Sprite& card) {
    return card.numberOfRunningActions() == 0 && card.position().y < 0.0F;
}

}  // namespace

engine::Ref<CardFly> CardFly::create() {
    return createLayer<CardFly>();
}

engine::Ref<engine::Scene> CardFly::createScene() {
    return createSceneWith<CardFly>();
}

bool CardFly::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Ref<engine::ColorLayer> dimmer = engine::ColorLayer::create({0, 0, 0, 255});
    addChild(dimmer, 0);
    dimmer->setScale(2.0F);
    dimmer->setFillsVisibleArea(true);  // dims the bands of a window turned since the game began
    dimmer->setOpacity(0);
    dimmer->runAction(engine::FadeTo::create(1.0F, kDimmed));

    for (int i = 0; i < levels::kObjectsPerLevel; ++i) {
        cards_.emplace_back(createSprite(this, games::kCardFace, engine::Vec2{0.0F, throwY()}, 0, 1.0F, 1.0F));
    }
    const std::vector<int> numbers = levels::shuffledLevelObjects();
    for (std::size_t j = 0; j < cards_.size(); ++j) {
        engine::Sprite& card = *cards_[j];
        games::addObjectPicture(card, whichLevel, numbers[j], 255);
        card.setTag(numbers[j]);
    }
    startCardJump();  // the first card flies at once
    registerTouch();
    return true;
}

void CardFly::startCardJump() {
    std::vector<int> idle;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (isIdle(*cards_[i])) {
            idle.push_back(static_cast<int>(i));
        }
    }
    if (idle.empty()) {
        // Every card is in the air or flipping: skip this throw rather than pick from nothing.
        scheduleNextThrow(engine::random32());
        return;
    }
    repeatedShuffle(idle);
    // The draws are taken one by one, in this order, after the shuffle's own.
    const std::uint32_t pick = engine::random32();
    const std::uint32_t startDraw = engine::random32();
    const std::uint32_t scaleDraw = engine::random32();
    const std::uint32_t durationDraw = engine::random32();
    const std::uint32_t targetDraw = engine::random32();
    const std::uint32_t turnDraw = engine::random32();
    const std::uint32_t directionDraw = engine::random32();

    engine::Sprite& card = *cards_[static_cast<std::size_t>(idle[pick % idle.size()])];
    const float restY = throwY();
    card.setPosition(throwX(startDraw), restY);
    card.setScale(static_cast<float>(0.55 + 0.35 * unitInclusive(scaleDraw)));
    card.setRotation(0.0F);
    card.setOpacity(255);
    games::showFace(card);
    const auto seconds = static_cast<float>(2.5 + 2.5 * unitInclusive(durationDraw));
    const engine::Vec2 landing{throwX(targetDraw), restY};
    float angle = 90.0F + 270.0F * unitSingle(turnDraw);
    if ((directionDraw & 1U) != 0U) {
        angle = -angle;
    }
    engine::Ref<engine::Spawn> flight = engine::Spawn::create({
        engine::EaseOut::create(
            engine::JumpTo::create(seconds, landing, 130.0F * seconds + 250.0F + (kThrowY - restY), 1), seconds / 3.0F),
        engine::RotateBy::create(seconds, angle),
    });
    flight->setTag(kFlightTag);
    card.runAction(flight);
    scheduleNextThrow(engine::random32());
}

void CardFly::scheduleNextThrow(std::uint32_t delayDraw) {
    callAfter(*this, static_cast<float>(1.5 + unitInclusive(delayDraw)), [this] { startCardJump(); });
}

void CardFly::registerTouch() {
    touchListener_ = engine::TouchListener::create();
    touchListener_->swallowTouches = false;
    touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touchListener_->onMoved = [this](const engine::Touch& t) { onTouchMovedOrEnded(t); };
    touchListener_->onEnded = [this](const engine::Touch& t) { onTouchMovedOrEnded(t); };
    touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchMovedOrEnded(t); };
    engine::Director::instance().events().addListener(touchListener_, this);
}

bool CardFly::onTouchBegan(const engine::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.location);
    for (const engine::Ref<engine::Sprite>& card : cards_) {
        const float radius = card->scaleX() * card->contentSize().width * 0.5F;
        if (card->position().distance(touchPoint_) < radius && card->actionByTag(kFlightTag) != nullptr) {
            flip(card.get());
            break;  // only the first card hit, in list order
        }
    }
    return true;
}

void CardFly::onTouchMovedOrEnded(const engine::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.location);
}

void CardFly::flip(engine::Sprite* card) {
    TapItem();
    card->stopAllActions();  // it stops in mid-air
    games::sayObjectName(whichLevel, card->tag());
    setParticle(this, card->position(), false);
    games::Steps steps = games::flipSteps(card->scaleX(), [card] { games::showBackHidingPicture(*card); });
    steps.emplace_back(engine::FadeOut::create(0.25F));
    steps.emplace_back(engine::Place::create(engine::Vec2{0.0F, throwY()}));
    card->runAction(engine::Sequence::create(steps));
}
