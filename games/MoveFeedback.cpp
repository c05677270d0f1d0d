// The right-move reward and the hint pulse.
#include "games/MoveFeedback.h"

#include "engine/actions.h"
#include "games/CardMoves.h"
#include "games/GamePieces.h"
#include "shell/scene_helpers.h"
#include "shell/settings.h"

namespace games {

namespace {

constexpr std::uint8_t kLit = 255;
constexpr float kHintHalfSeconds = 0.25F;
constexpr int kHintPulses = 2;

}  // namespace

void rewardRightMove(engine::Node& layer, engine::Sprite& target, int object, const RightMoveLight& light) {
    // The number is looked up in the current level, so `object` must belong to `whichLevel`.
    sayObjectName(whichLevel, object);
    target.stopAllActions();  // a running hint pulse
    // A pulse stopped midway leaves the scale between rest and peak, so it is put back here.
    target.setScale(light.restScale);
    if (light.delay <= 0.0F) {
        setOpacityWithChildren(target, kLit, 1);
    } else {
        // Until the delay ends, the target keeps whatever opacity the stopped pulse left. The copy
        // lets the lambda hold the value without referring to `light`; the zero-length fade then
        // lights at once.
        const float delay = light.delay;
        runWithChildren(target, 1, [delay] {
            return engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(0.0F)});
        });
    }
    setParticle(&layer, target.position(), false);
    // An optional rather than a reserved number, so that any int, 0 included, can serve as a tag.
    if (light.finishedTag) {
        target.setTag(*light.finishedTag);
    }
}

void runHintPulse(engine::Sprite& target, float peakScale, float restScale, std::uint8_t restOpacity) {
    // Each pulse ends on the rest values, so the next starts from them. In the match game at scale
    // 0.85, one goes to 1.0 and 255, then back to 0.85 and 150; two take 1 s.
    target.runAction(
        engine::Repeat::create(engine::Sequence::create({
                                   engine::Spawn::create({engine::FadeIn::create(kHintHalfSeconds),
                                                          engine::ScaleTo::create(kHintHalfSeconds, peakScale)}),
                                   engine::Spawn::create({engine::FadeTo::create(kHintHalfSeconds, restOpacity),
                                                          engine::ScaleTo::create(kHintHalfSeconds, restScale)}),
                               }),
                               kHintPulses));
}

void hintAt(engine::Sprite& target, int object, float peakScale, float restScale, std::uint8_t restOpacity) {
    sayObjectName(whichLevel, object);
    runHintPulse(target, peakScale, restScale, restOpacity);
}

}  // namespace games
