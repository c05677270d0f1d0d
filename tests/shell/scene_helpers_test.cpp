// The scene helpers: sprites with unsigned z-orders, effects, star bursts and palette backdrops.
#include "shell/scene_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/particle_emitter.h"
#include "engine/random.h"
#include "engine/recording_audio.h"
#include "engine/view.h"
#include "tests/support/settings_reset.h"

namespace {

/// A running scene with one layer to add things to, in either orientation, and a scripted random source.
class SceneHelpersTest : public ::testing::Test {
protected:
    // Builds a fresh session and can be called again inside a test, which throws away the one
    // SetUp made. Layer and scene references are dropped before the host that ran them, and the
    // new host must exist before the director's view is touched.
    void start(engine::Size window) {
        // The old session goes first: a host resets the director when it is made.
        layer_.reset();
        scene_.reset();
        host_.reset();
        host_ = std::make_unique<engine::HeadlessHost>(window);
        const bool landscape = window.width > window.height;
        // The design area depends on orientation alone, not on the window's pixels. A 1920x1080
        // window still gets 1024x768, so its centre is (512, 384) and not (960, 540).
        engine::Director::instance().view()->setDesignResolutionSize(
            landscape ? 1024.0F : 768.0F, landscape ? 768.0F : 1024.0F, engine::ResolutionPolicy::ExactFit);
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        engine::Director::instance().runScene(scene_);
        // Drops whatever was recorded while the scene was being set up, so calls()[0] is the first
        // sound made by the helper under test.
        host_->audio().clear();
    }
    void SetUp() override {
        testsupport::resetSettings();
        start({1024, 768});
    }
    void TearDown() override {
        // The scripted source holds a pointer to this fixture, so it must be replaced before the
        // fixture is destroyed.
        engine::setRandomSource({});
        layer_.reset();
        scene_.reset();
        host_.reset();
    }

    /// Counts the draws it hands out and returns the given values in turn (the last one repeats).
    void scriptRandom(std::vector<std::uint32_t> values) {
        // Counting restarts with each script, so draws_ tells how many numbers were taken since
        // the latest scriptRandom call.
        draws_ = 0;
        // The wrapper owns the scripted generator and counts in front of it, which lets a test
        // check both which value was used and how many were asked for.
        engine::setRandomSource([this, next = engine::scriptedRandom(std::move(values))]() {
            ++draws_;
            return next();
        });
    }

    /// The emitters among the layer's children.
    [[nodiscard]] std::vector<engine::ParticleEmitter*> emitters() const {
        // The pointers are borrowed from the layer. They stay good while the emitters remain its
        // children, and start() or TearDown invalidates them.
        std::vector<engine::ParticleEmitter*> found;
        for (const engine::Ref<engine::Node>& child : layer_->children()) {
            if (child->kind() == "Particles") {
                found.push_back(dynamic_cast<engine::ParticleEmitter*>(child.get()));
            }
        }
        return found;
    }

    // Members are destroyed in reverse order of declaration, so with the host first, the scene and
    // layer references would go before it even without the explicit resets.
    std::unique_ptr<engine::HeadlessHost> host_;
    engine::Ref<engine::Scene> scene_;
    engine::Ref<engine::Layer> layer_;
    int draws_ = 0;
};

// --- callAfter ------------------------------------------------------------------------------------------

TEST_F(SceneHelpersTest, CallAfterWaitsItsDelayAndCallsOnce) {
    int calls = 0;
    callAfter(*layer_, 0.4F, [&calls] { ++calls; });
    // 0.35 s is short of the 0.4 s delay. The next step brings the total to 0.45 s, just past it,
    // and the last one to 1.45 s, where a repeating timer would have fired again.
    host_->advance(0.35);
    EXPECT_EQ(calls, 0);
    host_->advance(0.1);
    EXPECT_EQ(calls, 1);
    host_->advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneHelpersTest, CallAfterOnANodeThatLeavesTheSceneNeverCalls) {
    int calls = 0;
    // The test keeps its own reference, so the child outlives its removal. The call must therefore
    // be stopped by leaving the scene, not by the node being destroyed.
    engine::Ref<engine::Layer> child = engine::Layer::create();
    layer_->addChild(child);
    callAfter(*child, 0.4F, [&calls] { ++calls; });
    host_->advance(0.2);
    // Half of the delay has passed here. The following 1.0 s would more than cover the remaining
    // 0.2 s if the timer were still running.
    child->removeFromParent();
    host_->advance(1.0);
    EXPECT_EQ(calls, 0);
}

// --- createSprite --------------------------------------------------------------------------------------

TEST_F(SceneHelpersTest, CreateSpritePlacesAndScalesAndLeavesTheAnchorCentred) {
    engine::Sprite* s = createSprite(layer_.get(), "Button_Home.png", {120.0F, 340.0F}, 7, 0.5F, 2.0F);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), layer_.get());
    EXPECT_EQ(s->fileName(), "Button_Home.png");
    EXPECT_EQ(s->position(), (engine::Vec2{120.0F, 340.0F}));
    EXPECT_EQ(s->localZOrder(), 7);
    EXPECT_EQ(s->scaleX(), 0.5F);
    EXPECT_EQ(s->scaleY(), 2.0F);
    EXPECT_EQ(s->anchorPoint(), (engine::Vec2{0.5F, 0.5F}));
    // The test holds a plain pointer, which adds nothing to the count. A count of 2 would mean the
    // helper had left a reference behind, and the sprite would outlive its parent.
    EXPECT_EQ(s->referenceCount(), 1) << "the parent is the only owner";
}

TEST_F(SceneHelpersTest, AllOnesZOrderIsMinusOneAndDrawsBehindAZeroSibling) {
    engine::Sprite* front = createSprite(layer_.get(), "FlashCard_1.png", {0, 0}, 0, 1.0F, 1.0F);
    // The z-order is passed as unsigned. With all 32 bits set it reads as -1 once taken as signed,
    // which sorts below 0; kept as a large positive number it would draw in front.
    engine::Sprite* back = createSprite(layer_.get(), "FlashCard_2.png", {0, 0}, 0xFFFFFFFFU, 1.0F, 1.0F);
    EXPECT_EQ(back->localZOrder(), -1);
    // No frame runs between adding the sprites and this read, so the list is expected to be in
    // draw order already.
    const auto& order = layer_->children();
    ASSERT_EQ(order.size(), 2U);
    EXPECT_EQ(order[0].get(), back) << "added last but drawn first";
    EXPECT_EQ(order[1].get(), front);
}

// --- sounds ----------------------------------------------------------------------------------------------

/// Asserts one recorded call is an effect play of `file` with the fixed effect parameters.
void expectEffect(const engine::AudioCall& c, const std::string& file) {
    // The floats are compared exactly because 1.0 and 0.0 have exact representations and no
    // arithmetic is expected on the way to the recorder.
    EXPECT_EQ(c.channel, "effect");
    EXPECT_EQ(c.call, "play");
    EXPECT_EQ(c.file, file);
    EXPECT_FALSE(c.loop);
    EXPECT_EQ(c.pitch, 1.0F);
    EXPECT_EQ(c.pan, 0.0F);
    EXPECT_EQ(c.gain, 1.0F);
}

TEST_F(SceneHelpersTest, TapSoundsAndVoicesAreOverlappingEffects) {
    TapItem();
    TapButton();
    playSound("Lang_1_Level_3_4.mp3");
    playSound("Lang_1_Level_3_5.mp3");
    const auto& calls = host_->audio().calls();
    ASSERT_EQ(calls.size(), 4U) << "nothing is stopped in between";
    expectEffect(calls[0], "TapItem.mp3");
    expectEffect(calls[1], "TapButton.mp3");
    expectEffect(calls[2], "Lang_1_Level_3_4.mp3");
    expectEffect(calls[3], "Lang_1_Level_3_5.mp3");
}

// --- setParticle ---------------------------------------------------------------------------------------

/// Checks the settings both bursts share.
void expectCommonBurstSettings(const engine::ParticleSettings& s) {
    EXPECT_EQ(s.gravity, (engine::Vec2{0, 0}));
    EXPECT_EQ(s.speed, 20.0F);
    EXPECT_EQ(s.speedVar, 5.0F);
    EXPECT_EQ(s.angle, 90.0F);
    // A spread of 360 degrees either side of 90 covers the full circle, so the stars fly in all
    // directions in spite of the base angle.
    EXPECT_EQ(s.angleVar, 360.0F);
    EXPECT_EQ(s.radialAccel, 0.0F);
    EXPECT_EQ(s.radialAccelVar, 0.0F);
    EXPECT_EQ(s.tangentialAccel, 0.0F);
    EXPECT_EQ(s.life, 1.0F);
    EXPECT_EQ(s.lifeVar, 0.5F);
    EXPECT_EQ(s.startSize, 30.0F);
    EXPECT_EQ(s.startSizeVar, 10.0F);
    // Start and end size have the same base value, so a star is not meant to grow or shrink over
    // its life.
    EXPECT_EQ(s.endSize, s.startSize);
    EXPECT_EQ(s.startSpin, 0.0F);
    EXPECT_EQ(s.startSpinVar, 180.0F);
    EXPECT_EQ(s.endSpin, 0.0F);
    EXPECT_EQ(s.endSpinVar, 180.0F);
    const engine::Rgbaf white{1, 1, 1, 1};
    EXPECT_EQ(s.startColor, white);
    EXPECT_EQ(s.startColorVar, white);
    EXPECT_EQ(s.endColor, white);
    EXPECT_EQ(s.endColorVar, white);
    EXPECT_EQ(s.blend, (engine::BlendFunc{engine::BlendFactor::SrcAlpha, engine::BlendFactor::OneMinusSrcAlpha}));
    // The rate is the particle total divided by the mean life. With a life of 1.0 that is the
    // total itself: 100 per second for the big burst and 50 for the sparkle.
    EXPECT_EQ(s.emissionRate, static_cast<float>(s.totalParticles));
}

/// One orientation and where the big burst must be centred in it.
struct BurstCase {
    const char* name;
    engine::Size window;
    engine::Vec2 centre;
};

/// Names the case in test output.
void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

// SceneHelpersTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base. The other parameterised fixtures below are
// built the same way.
class BigBurstTest : public SceneHelpersTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BigBurstTest, IgnoresThePositionAndCentresOnTheDesignArea) {
    start(GetParam().window);
    scriptRandom({0});
    // The sound comes first: when it plays, no emitter exists yet.
    std::size_t emittersAtSound = 99;
    // The hook looks at the layer at the moment of the sound. The starting value 99 cannot be
    // mistaken for a real count, so the check also fails if no sound is played.
    host_->audio().onCall = [&](const engine::AudioCall&) { emittersAtSound = emitters().size(); };
    // (100, 200) differs from each expected centre, so a burst that used the given position would
    // be caught.
    setParticle(layer_.get(), {100.0F, 200.0F}, true);
    // The hook refers to a local variable of this test, so it is removed before that variable goes
    // out of scope.
    host_->audio().onCall = nullptr;
    EXPECT_EQ(emittersAtSound, 0U);
    EXPECT_EQ(draws_, 0) << "the big burst takes no system random number";
    ASSERT_EQ(host_->audio().calls().size(), 1U);
    expectEffect(host_->audio().calls()[0], "ViewDone.mp3");

    const auto found = emitters();
    ASSERT_EQ(found.size(), 1U);
    const engine::ParticleEmitter& e = *found[0];
    EXPECT_EQ(e.position(), GetParam().centre);
    EXPECT_EQ(e.localZOrder(), 1000);
    const engine::ParticleSettings& s = e.settings();
    EXPECT_EQ(s.totalParticles, 100);
    EXPECT_EQ(s.positionVar, (engine::Vec2{500.0F, 800.0F}));
    EXPECT_EQ(s.duration, 2.0F);
    EXPECT_EQ(s.texture, "ParticleStar.png");
    expectCommonBurstSettings(s);
}

INSTANTIATE_TEST_SUITE_P(Orientations, BigBurstTest,
                         ::testing::Values(BurstCase{"landscape", {1024, 768}, {512, 384}},
                                           BurstCase{"portrait", {768, 1024}, {384, 512}},
                                           BurstCase{"phone_landscape", {1920, 1080}, {512, 384}}),
                         [](const ::testing::TestParamInfo<BurstCase>& i) { return std::string(i.param.name); });

TEST_F(SceneHelpersTest, SparkleEmitsAroundThePositionWithinItsVariance) {
    scriptRandom({0});
    const engine::Vec2 at{100.0F, 200.0F};
    setParticle(layer_.get(), at, false);
    const auto found = emitters();
    ASSERT_EQ(found.size(), 1U);
    engine::ParticleEmitter& e = *found[0];
    EXPECT_EQ(e.position(), at);
    EXPECT_EQ(e.localZOrder(), 1000);
    const engine::ParticleSettings& s = e.settings();
    EXPECT_EQ(s.totalParticles, 50);
    EXPECT_EQ(s.positionVar, (engine::Vec2{100.0F, 100.0F}));
    EXPECT_EQ(s.duration, 0.3F);
    EXPECT_EQ(s.texture, "ParticleStar1.png");
    expectCommonBurstSettings(s);

    // Run the emission and look at where every particle was born.
    std::size_t seen = 0;
    // A particle that lives through several frames is looked at in each of them, so seen counts
    // sightings, not particles. It shows that the distance checks ran at all.
    for (int frame = 0; frame < 18; ++frame) {
        host_->stepFrame();
        for (const engine::Particle& p : e.particles()) {
            // The birth point is a float sum of position and random offset, so an offset at the
            // very edge may land a rounding error beyond 100. The 0.001 allows for that.
            EXPECT_LE(std::fabs(p.start.x - at.x), 100.0F + 1e-3F);
            EXPECT_LE(std::fabs(p.start.y - at.y), 100.0F + 1e-3F);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0U) << "the sparkle emitted something";
    EXPECT_GT(e.emittedCount(), 0);
    // 50 is an upper bound, not the expected number. At 50 per second for 0.3 s, about 15
    // particles are emitted.
    EXPECT_LE(e.emittedCount(), 50);
}

TEST_F(SceneHelpersTest, EmittersStayChildrenAfterTheyGoQuiet) {
    scriptRandom({0});
    setParticle(layer_.get(), {300, 300}, false);
    // Emission ends after 0.3 s and the longest life is 1.0 + 0.5 s, so by 1.8 s the last star is
    // gone. At 3.0 s the emitter is idle but still attached to the layer.
    host_->advance(3.0);
    const auto found = emitters();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_FALSE(found[0]->isActive());
}

/// A random draw and the sparkle sound its lowest bit chooses.
struct SparkleSoundCase {
    std::uint32_t draw;
    const char* file;
};

/// Names the case in test output.
void PrintTo(const SparkleSoundCase& c, std::ostream* os) {
    *os << "draw " << c.draw << " -> " << c.file;
}

class SparkleSoundTest : public SceneHelpersTest, public ::testing::WithParamInterface<SparkleSoundCase> {};

TEST_P(SparkleSoundTest, SoundFollowsTheLowestBitOfOneDraw) {
    scriptRandom({GetParam().draw});
    setParticle(layer_.get(), {50, 50}, false);
    EXPECT_EQ(draws_, 1);
    ASSERT_EQ(host_->audio().calls().size(), 1U);
    expectEffect(host_->audio().calls()[0], GetParam().file);
}

// Draws 2 and 7 tell the lowest bit apart from a plain zero test. The two largest draws check that
// the value stays unsigned: as a signed number 0xFFFFFFFF is -1, whose remainder by 2 is -1 and
// not 1.
INSTANTIATE_TEST_SUITE_P(Bits, SparkleSoundTest,
                         ::testing::Values(SparkleSoundCase{0U, "Sparkle_1.mp3"}, SparkleSoundCase{1U, "Sparkle_2.mp3"},
                                           SparkleSoundCase{2U, "Sparkle_1.mp3"}, SparkleSoundCase{7U, "Sparkle_2.mp3"},
                                           SparkleSoundCase{0xFFFFFFFEU, "Sparkle_1.mp3"},
                                           SparkleSoundCase{0xFFFFFFFFU, "Sparkle_2.mp3"}));

TEST_F(SceneHelpersTest, TwoQuickSparklesEachPlayTheirOwnSound) {
    // The first draw, 1, selects Sparkle_2 and the second, 0, selects Sparkle_1. Different files
    // show that each burst takes its own draw.
    scriptRandom({1, 0});
    setParticle(layer_.get(), {50, 50}, false);
    host_->stepFrame();
    setParticle(layer_.get(), {60, 60}, false);
    EXPECT_EQ(host_->audio().effectFiles(), (std::vector<std::string>{"Sparkle_2.mp3", "Sparkle_1.mp3"}));
    for (const engine::AudioCall& c : host_->audio().calls()) {
        EXPECT_EQ(c.call, "play") << "nothing is stopped";
    }
    EXPECT_EQ(emitters().size(), 2U);
}

// --- createColorLayer ----------------------------------------------------------------------------------

/// A random draw and the palette colour it must pick (index = draw % 9).
struct PaletteCase {
    std::uint32_t draw;
    engine::Rgb colour;
};

/// Names the case in test output.
void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << "draw " << c.draw;
}

// The nine backdrop colours by index, then draws past 8 that wrap around.
const PaletteCase kPaletteCases[] = {
    {0, {255, 145, 188}}, {1, {97, 196, 52}},   {2, {196, 164, 226}}, {3, {0, 186, 229}},
    {4, {247, 218, 116}}, {5, {175, 139, 216}}, {6, {0, 133, 193}},   {7, {255, 69, 81}},
    {8, {246, 74, 151}},  {9, {255, 145, 188}}, {17, {246, 74, 151}}, {4294967295U, {0, 186, 229}},  // % 9 == 3
};

class ColorLayerTest : public SceneHelpersTest, public ::testing::WithParamInterface<PaletteCase> {};

// The wrapped rows prove the modulo: 17 % 9 is 8, and 4294967295 is 9 * 477218588 + 3, giving
// index 3. Treated as signed, that last draw would be -1 and give a negative index.
TEST_P(ColorLayerTest, PicksThePaletteColourByRandomModNine) {
    scriptRandom({GetParam().draw});
    engine::ColorLayer* l = createColorLayer(layer_.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(draws_, 1);
    EXPECT_EQ(l->color(), GetParam().colour);
    EXPECT_EQ(l->opacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Palette, ColorLayerTest, ::testing::ValuesIn(kPaletteCases));

TEST_F(SceneHelpersTest, ColorLayerCoversTheDesignAreaAtZeroInBothOrientations) {
    for (const engine::Size window : {engine::Size{1024, 768}, engine::Size{768, 1024}}) {
        // Each pass replaces the whole session, so the layer from the previous orientation is gone
        // and layer_ must be read again afterwards.
        start(window);
        scriptRandom({0});
        engine::ColorLayer* l = createColorLayer(layer_.get());
        // The expected size is read from the director after start(), so it follows the
        // orientation: 1024x768 in the first pass and 768x1024 in the second.
        const engine::Size design = engine::Director::instance().winSize();
        EXPECT_EQ(l->contentSize(), design);
        EXPECT_EQ(l->position(), (engine::Vec2{0, 0}));
        EXPECT_EQ(l->parent(), layer_.get());
        EXPECT_EQ(l->localZOrder(), 0);
        EXPECT_EQ(l->boundingBox().origin, (engine::Vec2{0, 0}));
        EXPECT_EQ(l->boundingBox().size, design);
    }
}

}  // namespace
