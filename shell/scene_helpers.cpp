// The shared scene helpers: sprites, effects, star bursts and palette backdrops.
#include "shell/scene_helpers.h"

#include <array>
#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particle_emitter.h"
#include "engine/random.h"
#include "shell/asset_names.h"
#include "shell/backdrop_palette.h"
#include "shell/screen_layout.h"
#include "shell/voice_take_audio.h"

namespace {

/// Star bursts sit above everything else their parent shows.
constexpr int kParticleZOrder = 1000;

/// The settings both bursts share; the caller fills in what differs between the big burst and the sparkle.
engine::ParticleSettings commonBurstSettings() {
    engine::ParticleSettings s;
    s.gravity = {0.0F, 0.0F};
    s.speed = 20.0F;
    s.speedVar = 5.0F;
    s.angle = 90.0F;
    s.angleVar = 360.0F;
    s.radialAccel = 0.0F;
    s.radialAccelVar = 0.0F;
    s.tangentialAccel = 0.0F;
    s.tangentialAccelVar = 0.0F;
    s.life = 1.0F;
    s.lifeVar = 0.5F;
    s.startSize = 30.0F;
    s.startSizeVar = 10.0F;
    s.endSize = s.startSize;  // particles keep their start size
    s.endSizeVar = 0.0F;
    s.startSpin = 0.0F;
    s.startSpinVar = 180.0F;
    s.endSpin = 0.0F;
    s.endSpinVar = 180.0F;
    const engine::Rgbaf white{1.0F, 1.0F, 1.0F, 1.0F};
    s.startColor = white;
    s.startColorVar = white;
    s.endColor = white;
    s.endColorVar = white;
    s.blend = {engine::BlendFactor::SrcAlpha, engine::BlendFactor::OneMinusSrcAlpha};
    return s;
}

}  // namespace

// The game's helpers take file names by value; the copy is cheap next to loading a picture or a sound.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
engine::Sprite* createSprite(engine::Node* parent, std::string fileName, engine::Vec2 position, std::uint32_t zOrder,
                             float scaleX, float scaleY) {
    engine::Ref<engine::Sprite> sprite = engine::Sprite::create(fileName);
    // The z-order arrives unsigned and goes on as the signed local z-order: all ones is -1.
    parent->addChild(sprite, static_cast<int>(zOrder));
    sprite->setPosition(position);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    // The parent's reference keeps it alive past the local one (the analyser cannot see the count).
    return sprite.get();  // NOLINT(clang-analyzer-cplusplus.NewDelete)
}

void TapItem() {  // NOLINT(readability-identifier-naming)
    playSound("TapItem.mp3");
}

void TapButton() {  // NOLINT(readability-identifier-naming)
    playSound("TapButton.mp3");
}

void playSound(std::string fileName) {  // NOLINT(performance-unnecessary-value-param): by value, see createSprite
    // Every effect: no loop, pitch 1, pan centre, gain 1; a voice with a kept take plays the take.
    playEffectOrTake(fileName);
}

void setParticle(engine::Node* parent, engine::Vec2 position, bool flag) {
    engine::ParticleSettings s = commonBurstSettings();
    engine::Vec2 at = position;
    if (flag) {
        playSound("ViewDone.mp3");
        s.totalParticles = 100;
        at = screenlayout::designCentre();  // the big burst always fills the screen from its middle
        s.positionVar = {500.0F, 800.0F};
        s.duration = 2.0F;
        s.texture = "ParticleStar.png";
    } else {
        playSound(assetname::sparkleSound((engine::random32() & 1U) == 0U ? 1 : 2));
        s.totalParticles = 50;
        s.positionVar = {100.0F, 100.0F};
        s.duration = 0.3F;
        s.texture = "ParticleStar1.png";
    }
    s.emissionRate = static_cast<float>(s.totalParticles);  // one duration's worth per second
    engine::Ref<engine::ParticleEmitter> emitter = engine::ParticleEmitter::create(s);
    emitter->setPosition(at);
    parent->addChild(emitter, kParticleZOrder);  // stays a child of the parent when it goes quiet
}

engine::ColorLayer* createColorLayer(engine::Node* parent) {
    const engine::Rgb c = backdrop::kPalette.at(engine::random32() % backdrop::kPalette.size());
    const engine::Size design = engine::Director::instance().winSize();
    engine::Ref<engine::ColorLayer> layer =
        engine::ColorLayer::create({c.r, c.g, c.b, 255}, design.width, design.height);
    layer->setPosition(0.0F, 0.0F);
    parent->addChild(layer, 0);
    // The parent's reference keeps it alive past the local one (the analyser cannot see the count).
    return layer.get();  // NOLINT(clang-analyzer-cplusplus.NewDelete)
}

void callAfter(engine::Node& node, float seconds, std::function<void()> then) {
    node.runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create(std::move(then)),
    }));
}
