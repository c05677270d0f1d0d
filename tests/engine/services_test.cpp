// The engine's small services: the random source, the log sink, the recording audio backend and the null
// renderer's batching.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/recording_audio.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Drives each service through its public functions and then compares what it returned or recorded.
// The random source and the log sink are shared by the whole process, so the tests that replace
// them put the default or the previous one back before they end. The audio and drawing tests use
// the fixture's host instead: they make calls or step frames, and then read the host's recorded
// calls and frame counters.
TEST(RandomTest, ScriptedSourceGivesItsValuesThenRepeatsTheLast) {
    setRandomSource(scriptedRandom({5, 9, 2}));
    EXPECT_EQ(random32(), 5U);
    EXPECT_EQ(random32(), 9U);
    EXPECT_EQ(random32(), 2U);
    // The fourth call goes past the three scripted values and gets 2 again, so running out is not
    // an error.
    EXPECT_EQ(random32(), 2U);
    // Removes the scripted source, or later tests would keep drawing 2.
    setRandomSource(nullptr);
}

TEST(RandomTest, SeededSourcesRepeatForTheSameSeedAndDifferOtherwise) {
    // The sources are called directly and not installed, so they share no state: a and b must
    // agree although their calls are interleaved.
    auto a = seededRandom(11);
    auto b = seededRandom(11);
    auto c = seededRandom(12);
    std::vector<std::uint32_t> va;
    std::vector<std::uint32_t> vb;
    std::vector<std::uint32_t> vc;
    for (int i = 0; i < 8; ++i) {
        va.push_back(a());
        vb.push_back(b());
        vc.push_back(c());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

TEST(RandomTest, TheSystemSourceIsNotConstant) {
    setRandomSource(nullptr);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 16; ++i) {
        seen.insert(random32());
    }
    // Sixteen draws may repeat a value by chance. Asking for more than 8 different ones allows for
    // that and still catches a stuck source.
    EXPECT_GT(seen.size(), 8U);
}

TEST(LogTest, TheInstalledSinkSeesPriorityTagAndMessage) {
    std::vector<std::string> got;
    // The tag and message arrive as views that own no text, so they are copied into strings. The
    // sink refers to the local list and has to be uninstalled before the list goes.
    LogSink previous = setLogSink([&](LogPriority p, std::string_view tag, std::string_view msg) {
        got.push_back(std::string(priorityName(p)) + "|" + std::string(tag) + "|" + std::string(msg));
    });
    log(LogPriority::Debug, "main", "hello");
    log(LogPriority::Error, "engine", "bad");
    setLogSink(std::move(previous));
    EXPECT_EQ(got, (std::vector<std::string>{"debug|main|hello", "error|engine|bad"}));
}

class RecordingAudioTest : public EngineTest {};

TEST_F(RecordingAudioTest, RecordsEveryCallWithTheVirtualTime) {
    AudioBackend& a = audio();
    // The engine-wide backend is the host's recorder, so calls made through the interface can be
    // read back from the host.
    ASSERT_EQ(&a, &host.audio());
    std::vector<std::string> seen;
    host.audio().onCall = [&](const AudioCall& c) { seen.push_back(c.channel + " " + c.call); };
    a.playMusic("Song.mp3", true);
    host.advance(0.5);
    // After the file name come loop, pitch, pan and gain; the second effect uses distinct values
    // so that a swapped pair would show.
    const unsigned id1 = a.playEffect("Tap.mp3", false, 1.0F, 0.0F, 1.0F);
    const unsigned id2 = a.playEffect("Buzz.mp3", true, 0.5F, -1.0F, 0.25F);
    a.setMusicVolume(0.25F);
    a.pauseMusic();
    a.pauseAllEffects();
    a.end();
    EXPECT_NE(id1, 0U);
    EXPECT_NE(id1, id2);
    EXPECT_FLOAT_EQ(a.musicVolume(), 0.25F);
    const auto& calls = host.audio().calls();
    // Seven calls that act on the backend; reading musicVolume adds no record.
    ASSERT_EQ(calls.size(), 7U);
    EXPECT_EQ(calls[0].time, 0.0);
    EXPECT_TRUE(calls[0].loop);
    EXPECT_NEAR(calls[1].time, 0.5, 1e-9);
    EXPECT_EQ(calls[2].file, "Buzz.mp3");
    EXPECT_EQ(calls[2].pitch, 0.5F);
    EXPECT_EQ(calls[2].pan, -1.0F);
    EXPECT_EQ(calls[2].gain, 0.25F);
    EXPECT_EQ(calls[3].value, 0.25F);
    EXPECT_EQ(host.audio().effectFiles(), (std::vector<std::string>{"Tap.mp3", "Buzz.mp3"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"music play", "effect play", "effect play", "music volume", "music pause",
                                              "effect pauseAll", "effect end"}));
}

class RenderTest : public EngineTest {};

TEST_F(RenderTest, NullRendererCountsOneDrawCallPerRunOfTheSameTextureAndBlend) {
    auto a1 = Sprite::create("a.png");
    auto a2 = Sprite::create("a.png");
    auto b = Sprite::create("b.png");
    auto a3 = Sprite::create("a.png");
    scene->addChild(a1);
    scene->addChild(a2);
    scene->addChild(b);
    scene->addChild(a3);
    host.stepFrame();
    EXPECT_EQ(host.renderer().quadsLastFrame(), 4U);
    // The order a, a, b, a gives the runs "a a", "b" and "a", so three draw calls for four quads.
    EXPECT_EQ(host.renderer().drawCallsLastFrame(), 3);
    b->setVisible(false);  // an invisible node and its subtree are not drawn
    host.stepFrame();
    EXPECT_EQ(host.renderer().quadsLastFrame(), 3U);
    // With b hidden, the three a quads become neighbours and merge into one run.
    EXPECT_EQ(host.renderer().drawCallsLastFrame(), 1);
    a3->setBlendFunc({BlendFactor::One, BlendFactor::One});
    host.stepFrame();
    // Same texture, but the last sprite now blends differently, which splits the run into two.
    EXPECT_EQ(host.renderer().drawCallsLastFrame(), 2);
}

TEST(QuadTest, CornersFollowTheTransformAndTextureRowsRunDown) {
    Transform t;
    t.tx = 10.0F;
    t.ty = 20.0F;
    // A 4 x 2 quad moved by (10, 20) reaches from (10, 20) to (14, 22). The texture rectangle
    // covers half the width, hence u = 0.5 on the right edge.
    const Quad q = makeQuad(t, {4.0F, 2.0F}, Rect{{0.0F, 0.0F}, {0.5F, 1.0F}}, {1, 2, 3, 4});
    EXPECT_EQ(q.bl.x, 10.0F);
    EXPECT_EQ(q.bl.y, 20.0F);
    EXPECT_EQ(q.tr.x, 14.0F);
    EXPECT_EQ(q.tr.y, 22.0F);
    EXPECT_EQ(q.tl.v, 0.0F);  // top of the picture
    EXPECT_EQ(q.bl.v, 1.0F);
    EXPECT_EQ(q.br.u, 0.5F);
    EXPECT_EQ(q.tr.color, (Rgba{1, 2, 3, 4}));
}

}  // namespace
}  // namespace enginetest
