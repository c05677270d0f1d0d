// Find the items: the picture and its hidden objects, the card that names one, the taps on card and objects,
// the hint and the end of the game.
#include "games/FindItems.h"

#include <array>
#include <cstddef>

#include "engine/actions.h"
#include "engine/director.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "shell/asset_names.h"
#include "shell/levels.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr int kObjectCount = levels::kObjectsPerLevel;
constexpr std::uint8_t kShown = 255;
/// Home fade-in after the card shows a new object: input opens this long after.
constexpr float kTurnGateSeconds = 0.55F;
/// The card and its place fade out at the end of the game over this long.
constexpr float kEndFadeSeconds = 0.5F;
/// A tap this close to an object's position finds it even just outside its picture.
constexpr float kTapReach = 20.0F;
/// A right find or a hint pulses the object up by this much on each axis, a wrong tap down by as much.
constexpr float kPulseStep = 0.1F;
constexpr float kPulseHalfSeconds = 0.25F;
constexpr float kFlinchHalfSeconds = 0.125F;
constexpr float kFoundFadeSeconds = 0.25F;
/// A turn of the card, to its edge and over: the time from closeCard to the next turn.
constexpr float kCardTurnSeconds = 2.0F * games::kFlipHalfSeconds;
/// The level whose card stands 200 to the right of the usual place (birds and bugs).
constexpr int kCardRightLevel = 4;
constexpr float kCardRightShift = 200.0F;

/// On the clothes level some clothes lie turned and some stick in from the left edge of the screen.
constexpr int kClothesLevel = 9;
struct Turn {
    int object;
    float degrees;  // positive clockwise
};
constexpr std::array<Turn, 4> kClothesTurns{{{1, -85.0F}, {2, -5.0F}, {3, -75.0F}, {6, -45.0F}}};
constexpr std::array<int, 3> kClothesFromLeftEdge{7, 8, 11};

/// A scale pulse on both axes from (sx, sy) to (sx + by, sy + by) and back.
games::Steps pulseBy(const engine::Sprite& object, float by, float halfSeconds) {
    const float sx = object.scaleX();
    const float sy = object.scaleY();
    return {engine::ScaleTo::create(halfSeconds, sx + by, sy + by), engine::ScaleTo::create(halfSeconds, sx, sy)};
}

}  // namespace

engine::Ref<engine::Scene> FindItems::createScene() {
    return createSceneWith<FindItems>();
}

std::vector<findlayout::ObjectPose> FindItems::getPoses() {
    return findlayout::landscapePoses(whichLevel, screenlayout::isLandscape() ? phonePosChange : 0.0F);
}

findlayout::ObjectPose FindItems::onScreen(const findlayout::ObjectPose& pose) {
    if (screenlayout::isLandscape()) {
        return pose;
    }
    const engine::Vec2 centre = screenlayout::designCentre();
    return {centre.x + (pose.x - 512.0F) * kPortraitSceneScale, centre.y + (pose.y - 384.0F) * kPortraitSceneScale,
            pose.scale * kPortraitSceneScale};
}

void FindItems::buildGame() {
    if (!screenlayout::isLandscape()) {
        background->setScale(kPortraitSceneScale);  // the picture shrinks with the places laid out on it
        extendPictureOverTallScreens();
    }
    const engine::Vec2 cardAt{
        screenlayout::pick(512.0F, 384.0F) + (whichLevel == kCardRightLevel ? kCardRightShift : 0.0F),
        screenlayout::pick(643.0F, 899.0F)};
    cardPlace_ = createSprite(this, "FlashCardPlace.png", cardAt, 0, 1.0F, 1.0F);
    card_ = createSprite(this, games::kCardBack, cardAt, 0, 1.0F, 1.0F);  // drawn over its place

    order_ = levels::shuffledLevelObjects(ShuffleDraw::AfterEachPass);

    const std::vector<findlayout::ObjectPose> poses = getPoses();
    for (std::size_t j = 0; j < poses.size(); ++j) {
        const findlayout::ObjectPose at = onScreen(poses[j]);
        const int number = static_cast<int>(j) + 1;
        engine::Sprite* object =
            createSprite(this, assetname::objectPicture(whichLevel, number), {at.x, at.y}, 0, at.scale, at.scale);
        object->setTag(number);
        objects_.emplace_back(object);
    }
    if (whichLevel == kClothesLevel && objects_.size() == static_cast<std::size_t>(kObjectCount)) {
        for (const Turn& turn : kClothesTurns) {
            objects_.at(static_cast<std::size_t>(turn.object - 1))->setRotation(turn.degrees);
        }
        for (const int number : kClothesFromLeftEdge) {
            objects_.at(static_cast<std::size_t>(number - 1))->setAnchorPoint({0.0F, 0.5F});
        }
    }
}

void FindItems::extendPictureOverTallScreens() {
    // A tall phone shows more than the shrunk picture's height: mirror images of the picture above and below
    // continue its sky and its ground to the screen's ends instead of leaving black bands.
    const float shown = background->contentSize().height * background->scaleY();
    const float screen = engine::Director::instance().winSize().height / (isPhone ? phoneScale : 1.0F);
    if (shown >= screen) {
        return;
    }
    const engine::Vec2 centre = background->position();
    for (const float side : {1.0F, -1.0F}) {
        createSprite(this, background->fileName(), {centre.x, centre.y + side * shown}, 0, background->scaleX(),
                     -background->scaleY());
    }
}

void FindItems::openCard() {
    if (order_.empty()) {
        handOffToReview();  // fades the card and its place out on the way
        return;
    }
    openInputGateAfter(kTurnGateSeconds);
    card_->setTag(order_.front());
    order_.erase(order_.begin());
    engine::Sprite* card = card_;
    card_->runAction(games::flip(1.0F, [card] {
        games::addObjectPicture(*card, whichLevel, card->tag(), kShown);
        card->setTexture(games::kCardFace);
    }));
}

void FindItems::closeCard() {
    engine::Sprite* card = card_;
    card_->runAction(games::flip(1.0F, [card] { games::showBackClearing(*card); }));
    beginTurnAfter(kCardTurnSeconds);  // the next object once the card has turned to its back
}

void FindItems::fadeOutPiecesAtEnd() {
    cardPlace_->runAction(engine::FadeOut::create(kEndFadeSeconds));
    card_->runAction(engine::FadeOut::create(kEndFadeSeconds));
}

bool FindItems::gameTouchBegan(const GameTouch& touch) {
    // The card repeats its name, at most once a second (the picture's timer); while the timer runs, the tap
    // goes on to the objects.
    if (card_->boundingBox().containsPoint(touch.point) &&
        games::sayNameAtMostOncePerSecond(*background, whichLevel, card_->tag())) {
        return true;
    }
    engine::Sprite* object = objectUnderTouch(touch.point);
    if (object == nullptr) {
        return true;
    }
    if (object->tag() == card_->tag()) {
        find(*object);
    } else {
        flinch(*object);
    }
    return true;
}

engine::Sprite* FindItems::objectUnderTouch(engine::Vec2 point) const {
    for (const engine::Ref<engine::Sprite>& object : objects_) {
        const bool under = object->boundingBox().containsPoint(point) || object->position().distance(point) < kTapReach;
        // A found object (transparent) and one still pulsing are passed over.
        if (under && object->opacity() == kShown && object->numberOfRunningActions() == 0) {
            return object.get();
        }
    }
    return nullptr;
}

void FindItems::flinch(engine::Sprite& object) {
    playSound("WrongPut.mp3");
    object.runAction(engine::Sequence::create(pulseBy(object, -kPulseStep, kFlinchHalfSeconds)));
}

void FindItems::find(engine::Sprite& object) {
    games::sayObjectName(whichLevel, object.tag());
    closeInputGate();  // opens again when the next card is up
    setParticle(this, object.position(), false);
    games::Steps steps = pulseBy(object, kPulseStep, kPulseHalfSeconds);
    steps.emplace_back(engine::CallFunc::create([this] { closeCard(); }));
    steps.emplace_back(engine::FadeOut::create(kFoundFadeSeconds));
    object.runAction(engine::Sequence::create(steps));
}

void FindItems::showHint() {
    for (const engine::Ref<engine::Sprite>& object : objects_) {
        if (object->tag() != card_->tag() || object->numberOfRunningActions() > 0) {
            continue;
        }
        games::sayObjectName(whichLevel, object->tag());
        object->runAction(
            engine::Repeat::create(engine::Sequence::create(pulseBy(*object, kPulseStep, kPulseHalfSeconds)), 2));
        return;
    }
}
