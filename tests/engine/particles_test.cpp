// Particle emitters: emission around the emitter within the position variance, duration, the particle cap,
// clamped colours, the gravity-mode motion settings, drawing, and independence from the system random source.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw_recorder.h"
#include "engine/particle_emitter.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine_fixture.h"

namespace {

using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Ref;
using engine::Vec2;

/// The star burst of the scene helpers: the screen-wide burst (big) or the sparkle of a right move.
ParticleSettings starBurst(bool big) {
    ParticleSettings s;
    s.totalParticles = big ? 100 : 50;
    // At this rate the small burst emits 50 a second for 0.3 s, 15 particles in all, far below its
    // cap. The big one would emit 200 in its 2 s but can have only 100 alive at once.
    s.emissionRate = static_cast<float>(s.totalParticles);
    s.duration = big ? 2.0F : 0.3F;
    s.positionVar = big ? Vec2{500.0F, 800.0F} : Vec2{100.0F, 100.0F};
    s.speed = 20.0F;
    s.speedVar = 5.0F;
    s.angle = 90.0F;
    s.angleVar = 360.0F;
    // Lives run from 0.5 to 1.5 s. The tests below rely on both ends: nothing dies before 0.5 s,
    // and everything is gone 1.5 s after the last emission.
    s.life = 1.0F;
    s.lifeVar = 0.5F;
    // Own sizes lie between 20 and 40. The end size below equals this middle value, which makes
    // each particle keep the size it was given.
    s.startSize = 30.0F;
    s.startSizeVar = 10.0F;
    s.endSize = 30.0F;
    s.startSpinVar = 180.0F;
    s.endSpinVar = 180.0F;
    s.startColor = s.startColorVar = s.endColor = s.endColorVar = engine::Rgbaf{1, 1, 1, 1};
    return s;
}

class ParticlesTest : public enginetest::EngineTest {
protected:
    // Places the emitter before any frame runs, so that the very first particles already start
    // around `at`.
    Ref<ParticleEmitter> addEmitter(const ParticleSettings& s, Vec2 at) {
        auto e = ParticleEmitter::create(s);
        e->setPosition(at);
        scene->addChild(e, 1000);
        return e;
    }
};

TEST_F(ParticlesTest, EveryParticleStartsWithinThePositionVarianceOfTheEmitter) {
    struct Case {
        bool big;
        Vec2 at;
    };
    for (const Case c : {Case{true, {512.0F, 384.0F}}, Case{false, {100.0F, 200.0F}}}) {
        SCOPED_TRACE(c.big);
        const ParticleSettings s = starBurst(c.big);
        auto e = addEmitter(s, c.at);
        // The largest distance from the emitter seen on each axis, over all frames.
        Vec2 widest;
        int seen = 0;
        // At 60 frames a second this is 3 s, which outlasts the 2 s of the big burst.
        for (int f = 0; f < 60 * 3; ++f) {
            frames(1);
            for (const engine::Particle& p : e->particles()) {
                // Checks the recorded start and not the current position, which the speed of 20
                // carries away from the emitter.
                ASSERT_LE(std::fabs(p.start.x - c.at.x), s.positionVar.x);
                ASSERT_LE(std::fabs(p.start.y - c.at.y), s.positionVar.y);
                widest.x = std::max(widest.x, std::fabs(p.start.x - c.at.x));
                widest.y = std::max(widest.y, std::fabs(p.start.y - c.at.y));
                // Counts sightings, not particles: one that lives 60 frames adds about 60. It only
                // guards against a loop that checked nothing.
                ++seen;
            }
        }
        EXPECT_GT(seen, 0);
        // The variance is really used: starts spread over most of the allowed range.
        EXPECT_GT(widest.x, 0.5F * s.positionVar.x);
        EXPECT_GT(widest.y, 0.5F * s.positionVar.y);
        // Emission at the rate for the duration, paused while the cap is reached.
        const float atRate = s.emissionRate * s.duration;
        EXPECT_LE(static_cast<float>(e->emittedCount()), atRate + 1.0F);
        // The small burst must emit 14 to 16 particles. For the big one the rate gives 200 but the
        // cap may hold emission back, so anything from 99 to 201 passes. The one particle of slack
        // allows for rounding to whole frames.
        EXPECT_GE(static_cast<float>(e->emittedCount()), std::min(atRate, static_cast<float>(s.totalParticles)) - 1.0F);
        e->removeFromParent();
    }
}

TEST_F(ParticlesTest, EmissionStopsAfterTheDurationAndTheEmitterStaysQuietInTheTree) {
    const ParticleSettings s = starBurst(false);
    auto e = addEmitter(s, {300.0F, 300.0F});
    frames(12);  // 0.2 s
    EXPECT_TRUE(e->isActive());
    const int early = e->emittedCount();
    EXPECT_GT(early, 0);
    // 19 frames in all, about 0.317 s, just beyond the duration of 0.3 s.
    frames(7);  // past 0.3 s
    EXPECT_FALSE(e->isActive());
    const int total = e->emittedCount();
    EXPECT_GT(total, early);
    frames(30);
    // Half a second more at the old rate would have added about 25 particles, so an unchanged
    // count shows that emission has ended.
    EXPECT_EQ(e->emittedCount(), total);
    frames(60 * 2);  // longer than the longest life, 1.5 s
    EXPECT_TRUE(e->particles().empty());
    // A finished emitter is not taken out of the tree; whoever added it has to remove it.
    EXPECT_EQ(e->parent(), scene.get());

    e->resetSystem();
    EXPECT_TRUE(e->isActive());
    frames(6);
    EXPECT_GT(e->emittedCount(), 0);
    // The list was empty before the reset, so live particles can only come from the new run.
    EXPECT_FALSE(e->particles().empty());
}

TEST_F(ParticlesTest, NeverMoreParticlesAliveThanTheTotal) {
    ParticleSettings s;
    s.totalParticles = 10;
    // Lives last 0.25 to 0.75 s, so at this rate the cap is reached long before the first particle
    // dies.
    s.emissionRate = 600.0F;  // would emit 10 per frame
    s.life = 0.5F;
    s.lifeVar = 0.25F;
    auto e = addEmitter(s, {0.0F, 0.0F});
    std::size_t most = 0;
    for (int f = 0; f < 120; ++f) {
        frames(1);
        ASSERT_LE(e->particles().size(), 10U);
        most = std::max(most, e->particles().size());
    }
    // The cap must be reached as well as kept; an emitter that produced nothing would pass the
    // check in the loop.
    EXPECT_EQ(most, 10U);
    EXPECT_GT(e->emittedCount(), 10);  // dead particles are replaced
}

TEST_F(ParticlesTest, ColoursWithVarianceStayWithinZeroToOneAndVary) {
    auto e = addEmitter(starBurst(true), {512.0F, 384.0F});
    // Starts at the top of the range, so a run without particles fails the last check.
    float lowest = 1.0F;
    for (int f = 0; f < 90; ++f) {
        frames(1);
        for (const engine::Particle& p : e->particles()) {
            for (const float ch : {p.color.r, p.color.g, p.color.b, p.color.a}) {
                ASSERT_GE(ch, 0.0F);
                ASSERT_LE(ch, 1.0F);
                lowest = std::min(lowest, ch);
            }
        }
    }
    EXPECT_LT(lowest, 0.2F);  // white plus a variance of one comes out in random colours
}

TEST_F(ParticlesTest, GravityModeSettingsMoveSpinAndSizeEachParticle) {
    ParticleSettings base;
    base.totalParticles = 1;
    base.emissionRate = 120.0F;  // the single particle appears in the first frame
    // Slightly longer than one frame of 0.0167 s. With a cap of one and a life of 10 s, the same
    // particle stays at index 0 throughout.
    base.duration = 0.02F;
    base.life = 10.0F;
    base.speed = 100.0F;
    base.angle = 0.0F;  // along +x
    base.startSize = 10.0F;
    base.endSize = 110.0F;   // grows 10 units per second over its life
    base.endSpin = 3600.0F;  // 360 degrees per second
    base.startColor = {1, 1, 1, 1};
    base.endColor = {0, 0, 0, 0};  // fades out over its life

    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing.
        void (*tweak)(ParticleSettings&);
        bool (*check)(Vec2 moved);
    };
    // Each check gets the displacement after one second. At speed 100 the plain case moves 100
    // along x. Gravity of -60 adds half of 60, so 30 down. A radial pull of 100 adds or takes
    // about 50, giving roughly 150 or 50. The bounds leave room for motion computed in frame
    // steps.
    const std::vector<Case> cases = {
        {"plain", [](ParticleSettings&) {},
         [](Vec2 d) { return std::fabs(d.x - 100.0F) < 2.0F && std::fabs(d.y) < 1e-3F; }},
        {"gravity down",
         [](ParticleSettings& s) {
             s.gravity = {0.0F, -60.0F};
         },
         [](Vec2 d) { return std::fabs(d.x - 100.0F) < 2.0F && std::fabs(d.y + 30.0F) < 1.5F; }},
        {"radial outwards", [](ParticleSettings& s) { s.radialAccel = 100.0F; },
         [](Vec2 d) { return d.x > 140.0F && std::fabs(d.y) < 1e-3F; }},
        {"radial inwards", [](ParticleSettings& s) { s.radialAccel = -100.0F; },
         [](Vec2 d) { return d.x < 60.0F && std::fabs(d.y) < 1e-3F; }},
        {"tangential", [](ParticleSettings& s) { s.tangentialAccel = 100.0F; },
         [](Vec2 d) { return d.y > 20.0F; }},  // turns counter-clockwise, up from +x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings s = base;
        c.tweak(s);
        auto e = addEmitter(s, {200.0F, 300.0F});
        frames(1);
        ASSERT_EQ(e->particles().size(), 1U);
        // A copy, because the next 60 frames change the particle in the list.
        const engine::Particle first = e->particles()[0];
        EXPECT_EQ(first.start, (Vec2{200.0F, 300.0F}));
        frames(60);
        ASSERT_EQ(e->particles().size(), 1U);
        const engine::Particle& p = e->particles()[0];
        EXPECT_TRUE(c.check(p.position - first.start))
            << "moved " << (p.position - first.start).x << "," << (p.position - first.start).y;
        // Age one second of ten: 10 + 10 gives size 20, and alpha falls from 1 to 0.9. A single
        // frame more would add 0.17 to the size, so the tolerance also fixes that the emitting
        // frame does not age the particle. The rotation is expected as 360, not wrapped to 0.
        EXPECT_NEAR(p.size, 20.0F, 0.01F);
        EXPECT_NEAR(p.rotation, 360.0F, 0.1F);
        EXPECT_NEAR(p.color.a, 0.9F, 0.001F);
        e->removeFromParent();
    }
}

TEST_F(ParticlesTest, EndSizeEqualToStartSizeKeepsEachParticlesOwnSize) {
    auto e = addEmitter(starBurst(false), {100.0F, 100.0F});
    // 0.05 s at 50 a second is 2.5 particles, enough for the two that the comparison below needs.
    frames(3);
    std::vector<float> sizes;
    for (const engine::Particle& p : e->particles()) {
        sizes.push_back(p.size);
        EXPECT_GE(p.size, 20.0F);
        EXPECT_LE(p.size, 40.0F);
    }
    ASSERT_GE(sizes.size(), 2U);
    EXPECT_NE(*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end()));
    // 23 frames in all, about 0.38 s, so none has died and index i still means the same particle.
    // Newer ones may only follow behind.
    frames(20);
    // The first particles are still alive (life at least 0.5 s) and kept their size.
    for (std::size_t i = 0; i < sizes.size() && i < e->particles().size(); ++i) {
        EXPECT_FLOAT_EQ(e->particles()[i].size, sizes[i]);
    }
}

TEST_F(ParticlesTest, EmittersNeverDrawFromTheSystemRandomSource) {
    int draws = 0;
    engine::setRandomSource([&draws] {
        ++draws;
        return 7U;
    });
    auto e = addEmitter(starBurst(true), {512.0F, 384.0F});
    frames(60);
    // About 100 are due after one second. Without this check, zero draws would also fit an emitter
    // that did nothing.
    EXPECT_GT(e->emittedCount(), 50);
    EXPECT_EQ(draws, 0);
}

TEST_F(ParticlesTest, ParticlesAreDrawnAsQuadsInTheParentsSpace) {
    ParticleSettings s;
    s.totalParticles = 3;
    s.emissionRate = 180.0F;  // all three in the first frame
    s.life = 5.0F;
    s.startSize = s.endSize = 20.0F;
    s.blend = {engine::BlendFactor::SrcAlpha, engine::BlendFactor::One};
    s.texture = "NoSuchStar.png";  // the placeholder picture still draws
    auto parent = engine::Layer::create();
    parent->setPosition(100.0F, 50.0F);
    scene->addChild(parent);
    auto e = ParticleEmitter::create(s);
    e->setPosition(300.0F, 200.0F);
    parent->addChild(e);
    frames(1);
    ASSERT_EQ(e->particles().size(), 3U);
    e->setPosition(0.0F, 0.0F);  // moving the emitter later does not move emitted particles

    enginetest::DrawRecorder recorder;
    engine::RenderQueue queue(&recorder);
    // With the identity as the root transform, the recorded corners are the parent's offset plus
    // the particle's place: 100 + 300 = 400 and 50 + 200 = 250.
    scene->visit(queue, engine::Transform::identity());
    queue.flush();
    const auto quads = recorder.quads();
    ASSERT_EQ(quads.size(), 3U);
    for (const auto& [texture, q] : quads) {
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_NEAR((q.bl.x + q.tr.x) * 0.5F, 400.0F, 1e-3F);
        EXPECT_NEAR((q.bl.y + q.tr.y) * 0.5F, 250.0F, 1e-3F);
        // The midpoint of two opposite corners and the length of an edge hold for any rotation of
        // the quad.
        EXPECT_NEAR(std::hypot(q.br.x - q.bl.x, q.br.y - q.bl.y), 20.0F, 1e-3F);
        EXPECT_EQ(q.bl.color, (engine::Rgba{255, 255, 255, 255}));
    }
    EXPECT_EQ(recorder.calls[0].blend, s.blend);
}

}  // namespace
