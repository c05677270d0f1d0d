#pragma once
// A gravity-mode particle emitter: star bursts and sparkles. Particles are simulated on every frame even when
// nothing is drawn.

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

/// Every setting of a gravity-mode emitter. Each particle's value is base + variance * u, u uniform in [-1, 1];
/// colour channels are clamped to 0..1, sizes and lives to 0 and up. Sizes in design units, speeds in units per
/// second, accelerations in units per second squared, angles in degrees.
struct ParticleSettings {
    int totalParticles = 100;     // most particles alive at once; emission pauses while that many are alive
    float duration = -1.0F;       // seconds of emission; -1 emits forever
    float emissionRate = 100.0F;  // particles per second
    float life = 1.0F;
    float lifeVar = 0.0F;
    float startSize = 10.0F;
    float startSizeVar = 0.0F;
    float endSize = 10.0F;  // endSize == startSize (or < 0): every particle keeps its own start size
    float endSizeVar = 0.0F;
    float speed = 0.0F;
    float speedVar = 0.0F;
    float angle = 90.0F;  // direction, counter-clockwise from +x as in maths
    float angleVar = 0.0F;
    Vec2 positionVar;  // emission around the emitter's position
    Vec2 gravity;
    float radialAccel = 0.0F;
    float radialAccelVar = 0.0F;
    float tangentialAccel = 0.0F;
    float tangentialAccelVar = 0.0F;
    float startSpin = 0.0F;  // rotation in degrees, positive clockwise
    float startSpinVar = 0.0F;
    float endSpin = 0.0F;
    float endSpinVar = 0.0F;
    Rgbaf startColor;
    Rgbaf startColorVar{0, 0, 0, 0};
    Rgbaf endColor;
    Rgbaf endColorVar{0, 0, 0, 0};
    BlendFunc blend;
    std::string texture;  // picture file name
};

/// One live particle, in the emitter's parent coordinates.
struct Particle {
    Vec2 position;
    Vec2 start;   // where it was emitted
    Vec2 origin;  // the emitter's position at emission: the centre of radial and tangential acceleration
    Vec2 velocity;
    float radialAccel = 0.0F;
    float tangentialAccel = 0.0F;
    Rgbaf color;
    Rgbaf deltaColor;
    float size = 0.0F;
    float deltaSize = 0.0F;
    float rotation = 0.0F;
    float deltaRotation = 0.0F;
    float timeToLive = 0.0F;
};

/// Emits and simulates particles while running; stays in the tree when emission ends (it just goes quiet).
/// Particles live in the emitter's parent coordinates: they are emitted around the emitter's position at that
/// moment and do not follow the emitter when it moves. Random draws come from the emitter's own deterministic
/// generator, never from the system random source (which the game's tests script).
class ParticleEmitter : public Node {
public:
    static Ref<ParticleEmitter> create(const ParticleSettings& settings);
    [[nodiscard]] std::string_view kind() const override { return "Particles"; }
    [[nodiscard]] std::string fileName() const override { return settings_.texture; }

    [[nodiscard]] const ParticleSettings& settings() const { return settings_; }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    /// True while emitting (duration not yet over).
    [[nodiscard]] bool isActive() const { return active_; }
    /// Particles emitted since the start.
    [[nodiscard]] int emittedCount() const { return emitted_; }
    void resetSystem();

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const Transform& toWorld) override;

    explicit ParticleEmitter(ParticleSettings settings);

private:
    void emitOne();
    void simulate(Particle& p, float dt) const;
    /// Uniform in [-1, 1] from the emitter's own generator.
    float spread();

    ParticleSettings settings_;
    Ref<Texture> texture_;
    std::vector<Particle> particles_;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    int emitted_ = 0;
    bool active_ = true;
    std::uint64_t rng_ = 0x2545F4914F6CDD1DULL;
};

}  // namespace engine
