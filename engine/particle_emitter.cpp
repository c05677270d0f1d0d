// Gravity-mode particle emitters: emission, per-frame simulation and drawing as textured quads.

#include "engine/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/renderer.h"

namespace engine {

namespace {

// Runs a particle system as a scene node: update() moves and ages the live particles, drops the
// dead ones and then emits new ones, and draw() turns each particle with a visible size into one
// quad. emitOne() settles a particle's start values and per-second changes, so simulate() needs no
// random numbers. Every spread() call advances rng_, so the order of the calls in emitOne()
// decides what each particle looks like. Once the duration is over active_ goes false, but living
// particles play out, and resetSystem() starts emission again.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0F;

/// Each emitter gets its own seed so two sparkles do not repeat the same pattern; the sequence of seeds is
/// fixed, so a run of the game is reproducible.
std::uint64_t nextSeed() {
    // Shared by all emitters, so an emitter's seed depends on how many were constructed before it.
    static std::uint64_t counter = 0;
    std::uint64_t z = (++counter) * 0x9E3779B97F4A7C15ULL;  // splitmix64
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    z ^= z >> 31U;
    // A zero state would stay zero through every shift and xor in spread(), which would then
    // return -1 for good.
    return z == 0 ? 0x2545F4914F6CDD1DULL : z;
}

float clamp01(float v) {
    return std::clamp(v, 0.0F, 1.0F);
}

Rgbaf clamped(Rgbaf c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

// Clamping first keeps the rounded result within 0 to 255, so the cast cannot wrap. For example
// 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0F));
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings settings) : settings_(std::move(settings)), rng_(nextSeed()) {
    if (!settings_.texture.empty()) {
        texture_ = TextureCache::instance().get(settings_.texture);
    }
}

Ref<ParticleEmitter> ParticleEmitter::create(const ParticleSettings& settings) {
    return makeRef<ParticleEmitter>(settings);
}

// The generator is not reseeded, so a restarted burst carries on the random sequence and does not
// repeat the first one.
void ParticleEmitter::resetSystem() {
    particles_.clear();
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    emitted_ = 0;
    active_ = true;
}

void ParticleEmitter::onEnter() {
    // The base call must come first: it sets running_, so the first scheduleUpdate() registers at
    // once. On later entries the base has already registered the update and scheduleUpdate()
    // returns early.
    Node::onEnter();
    scheduleUpdate();
}

float ParticleEmitter::spread() {
    // xorshift64*
    rng_ ^= rng_ >> 12U;
    rng_ ^= rng_ << 25U;
    rng_ ^= rng_ >> 27U;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1DULL;
    // The top 53 bits fit a double exactly, and the divisor is 2 to the power 53. A unit of 0.5
    // gives 0, meaning no variation; rounding to float can make the upper end exactly 1.
    const double unit = static_cast<double>(r >> 11U) * (1.0 / 9007199254740992.0);  // [0, 1)
    return static_cast<float>(unit * 2.0 - 1.0);
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0.0F) {
        return;
    }
    // Existing particles are moved before new ones are emitted, so a new particle begins with its
    // full life and first moves on the next update.
    for (Particle& p : particles_) {
        simulate(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0.0F; });

    if (!active_) {
        return;
    }
    const auto total = static_cast<std::size_t>(std::max(settings_.totalParticles, 0));
    if (particles_.size() < total && settings_.emissionRate > 0.0F) {
        // The fraction is carried over: at 100 a second and a dt of 0.025 the counter gains 2.5,
        // so two particles come out and 0.5 stays. It does not advance while the system is full,
        // so a long pause does not build up a burst.
        emitCounter_ += static_cast<double>(dt) * static_cast<double>(settings_.emissionRate);
    }
    while (emitCounter_ >= 1.0 && particles_.size() < total) {
        emitOne();
        emitCounter_ -= 1.0;
    }
    elapsed_ += static_cast<double>(dt);
    // The small tolerance absorbs rounding in the summed time. The test comes after emission, so a
    // duration of 0 still emits for one update; a negative one never ends.
    if (settings_.duration >= 0.0F && elapsed_ >= static_cast<double>(settings_.duration) - 1e-9) {
        active_ = false;
    }
}

void ParticleEmitter::emitOne() {
    const ParticleSettings& s = settings_;
    Particle p;
    p.timeToLive = std::max(0.0F, s.life + s.lifeVar * spread());

    p.origin = position();
    p.start = p.origin + Vec2{s.positionVar.x * spread(), s.positionVar.y * spread()};
    p.position = p.start;

    const float direction = (s.angle + s.angleVar * spread()) * kDegToRad;
    const float speed = s.speed + s.speedVar * spread();
    p.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
    p.radialAccel = s.radialAccel + s.radialAccelVar * spread();
    p.tangentialAccel = s.tangentialAccel + s.tangentialAccelVar * spread();

    const Rgbaf start =
        clamped({s.startColor.r + s.startColorVar.r * spread(), s.startColor.g + s.startColorVar.g * spread(),
                 s.startColor.b + s.startColorVar.b * spread(), s.startColor.a + s.startColorVar.a * spread()});
    const Rgbaf end = clamped({s.endColor.r + s.endColorVar.r * spread(), s.endColor.g + s.endColorVar.g * spread(),
                               s.endColor.b + s.endColorVar.b * spread(), s.endColor.a + s.endColorVar.a * spread()});

    const float startSize = std::max(0.0F, s.startSize + s.startSizeVar * spread());
    const bool keepSize = s.endSize < 0.0F || s.endSize == s.startSize;
    const float endSize = keepSize ? startSize : std::max(0.0F, s.endSize + s.endSizeVar * spread());

    const float startSpin = s.startSpin + s.startSpinVar * spread();
    const float endSpin = s.endSpin + s.endSpinVar * spread();

    // Turns a whole-life change into a rate: alpha going from 1 to 0 over 2 seconds gives -0.5 a
    // second. A life of 0 gets rate 0 instead of a division by zero, and the next update removes
    // the particle.
    const float perSecond = p.timeToLive > 0.0F ? 1.0F / p.timeToLive : 0.0F;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * perSecond;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    particles_.push_back(p);
    ++emitted_;
}

void ParticleEmitter::simulate(Particle& p, float dt) const {
    Vec2 radial;
    const Vec2 fromOrigin = p.position - p.origin;
    // A particle exactly on its origin has no outward direction, and scaling by one over a zero
    // length would give NaN.
    if (const float len = fromOrigin.length(); len > 0.0F) {
        radial = fromOrigin * (1.0F / len);
    }
    // The outward direction turned a quarter turn counter-clockwise: (1, 0) becomes (0, 1).
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + settings_.gravity;
    // Velocity changes first and the position then uses the new velocity; swapping the two would
    // alter every path.
    p.velocity += accel * dt;
    p.position += p.velocity * dt;
    p.color = clamped({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                       p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
    p.size = std::max(0.0F, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    p.timeToLive -= dt;
}

void ParticleEmitter::draw(RenderQueue& queue, const Transform& /*toWorld*/) {
    if (particles_.empty()) {
        return;
    }
    // Particles are in the parent's coordinates, not the emitter's.
    const Transform parentToWorld = parent() != nullptr ? parent()->nodeToWorldTransform() : Transform::identity();
    const Rect uv{{0.0F, 0.0F}, {1.0F, 1.0F}};
    for (const Particle& p : particles_) {
        if (p.size <= 0.0F) {
            continue;
        }
        const float cs = std::cos(p.rotation * kDegToRad);
        const float sn = std::sin(p.rotation * kDegToRad);
        // makeQuad spans from (0, 0) to the full size, so the transform shifts by half a size.
        // Unrotated, a particle of size 10 at (50, 50) has its lower corner at (45, 45).
        const float half = p.size * 0.5F;
        // Centred on the particle, turned clockwise by its rotation.
        const Transform local{
            cs, -sn, sn, cs, p.position.x - half * cs - half * sn, p.position.y + half * sn - half * cs};
        const Rgba color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)};
        queue.drawQuad(texture_.get(), settings_.blend, makeQuad(parentToWorld * local, {p.size, p.size}, uv, color));
    }
}

}  // namespace engine
