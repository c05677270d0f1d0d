// The shared card and piece moves of the games.
#include "games/CardMoves.h"

#include <utility>

#include "games/GamePieces.h"
#include "shell/scene_helpers.h"

namespace games {

namespace {

constexpr float kTwitchHalfSeconds = 0.125F;
// An absolute step, not a share of the scale: a card at 1.0 dips to 0.95, but one at 0.5 dips to
// 0.45, a tenth of its size.
constexpr float kTwitchDepth = 0.05F;
constexpr float kArrivalSeconds = 0.5F;
constexpr float kElasticPeriod = 0.5F;
constexpr float kVoiceTimerSeconds = 1.0F;
constexpr engine::Rgb kWhite{255, 255, 255};

}  // namespace

// Only the x scale goes to 0 in the first step, so the card narrows to a line at full height and
// `atEdge` swaps its sides while neither shows. The last step sets both axes to `scale`, so a card
// with unequal axes would end with equal ones.
Steps flipSteps(float scale, std::function<void()> atEdge) {
    return {
        engine::ScaleTo::create(kFlipHalfSeconds, 0.0F, scale),
        engine::CallFunc::create(std::move(atEdge)),
        engine::ScaleTo::create(kFlipHalfSeconds, scale),
    };
}

engine::Ref<engine::Sequence> flip(float scale, std::function<void()> atEdge) {
    return engine::Sequence::create(flipSteps(scale, std::move(atEdge)));
}

void showFace(engine::Sprite& card) {
    if (engine::Node* picture = objectPictureOf(card)) {
        picture->setOpacity(255);
    }
    card.setTexture(kCardFace);
}

void showBackHidingPicture(engine::Sprite& card) {
    if (engine::Node* picture = objectPictureOf(card)) {
        picture->setOpacity(0);
    }
    card.setTexture(kCardBack);
}

// The picture goes with the other children, so a later showFace finds none to reveal; it must be
// added again first, as FindItems::openCard does at its flip's edge.
void showBackClearing(engine::Sprite& card) {
    card.removeAllChildren();
    card.setTexture(kCardBack);
}

Steps pulseSteps(float halfSeconds, float peak, float rest) {
    return {engine::ScaleTo::create(halfSeconds, peak), engine::ScaleTo::create(halfSeconds, rest)};
}

engine::Ref<engine::Sequence> pulse(float halfSeconds, float peak, float rest) {
    return engine::Sequence::create(pulseSteps(halfSeconds, peak, rest));
}

engine::Ref<engine::Sequence> twitch(float scale) {
    return pulse(kTwitchHalfSeconds, scale - kTwitchDepth, scale);
}

engine::Ref<engine::Sequence> dropIn(float delay, engine::Vec2 target, bool withSound) {
    // The delay leads the sequence so that the sound plays as the move begins, not when the
    // sequence is started.
    Steps steps{engine::DelayTime::create(delay)};
    if (withSound) {
        steps.emplace_back(engine::CallFunc::create([] { playSound("EntryExit.mp3"); }));
    }
    steps.emplace_back(engine::EaseElasticOut::create(engine::MoveTo::create(kArrivalSeconds, target), kElasticPeriod));
    return engine::Sequence::create(steps);
}

engine::Ref<engine::Sequence> shakeAndReturnTo(engine::Vec2 home) {
    return engine::Sequence::create({
        engine::RotateTo::create(0.025F, -3.0F),
        engine::RotateTo::create(0.05F, 3.0F),
        engine::RotateTo::create(0.025F, 0.0F),
        engine::MoveTo::create(0.2F, home),
    });
}

// `make` is called once for every node reached, so each runs an action made for it. With depth 1
// the children are visited with depth 0, run theirs and stop there.
void runWithChildren(engine::Node& node, int depth, const std::function<engine::Ref<engine::Action>()>& make) {
    node.runAction(make());
    if (depth <= 0) {
        return;
    }
    for (const engine::Ref<engine::Node>& child : node.children()) {
        runWithChildren(*child, depth - 1, make);
    }
}

void setOpacityWithChildren(engine::Node& node, std::uint8_t opacity, int depth) {
    node.setOpacity(opacity);
    if (depth <= 0) {
        return;
    }
    for (const engine::Ref<engine::Node>& child : node.children()) {
        setOpacityWithChildren(*child, opacity, depth - 1);
    }
}

void blinkOutWithChildren(engine::Node& node, int depth, float outSeconds, float holdSeconds, float inSeconds) {
    runWithChildren(node, depth, [=] {
        return engine::Sequence::create({
            engine::FadeOut::create(outSeconds),
            engine::DelayTime::create(holdSeconds),
            engine::FadeIn::create(inSeconds),
        });
    });
}

// The end colour is fixed: a node that had another tint before comes back white, not to that tint.
void tintAndBackWithChildren(engine::Node& node, int depth, engine::Rgb to, float seconds, float holdSeconds) {
    runWithChildren(node, depth, [=] {
        return engine::Sequence::create({
            engine::TintTo::create(seconds, to),
            engine::DelayTime::create(holdSeconds),
            engine::TintTo::create(seconds, kWhite),
        });
    });
}

// The delay changes nothing on the node; its presence among the running actions is the clock. A
// refused call does not restart it, and the false result lets FindItems pass the tap on to its
// objects.
bool sayNameAtMostOncePerSecond(engine::Node& timer, int level, int object) {
    if (timer.numberOfRunningActions() > 0) {
        return false;
    }
    timer.runAction(engine::DelayTime::create(kVoiceTimerSeconds));
    sayObjectName(level, object);
    return true;
}

}  // namespace games
