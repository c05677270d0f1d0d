// Frames whose renderer calls are the same as the last one shown are not drawn; the world still moves.

#include "engine/frame_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Director;
using engine::FrameRecord;
using engine::Quad;
using engine::Rect;
using engine::Rgba;
using engine::Size;
using engine::Texture;

/// Counts the frames that reach it and keeps the quads of the last one.
class CountingRenderer final : public engine::Renderer {
public:
    // Empties the kept quads first, so they hold one frame's worth and stay readable after frames
    // that never reach this renderer.
    void beginFrame(const Rect& /*visibleDesign*/, Rgba /*clearColor*/) override {
        ++frames;
        quads.clear();
    }
    // Appends instead of replacing, because one frame may hand its quads over in several calls;
    // index 0 is the first quad drawn.
    void drawQuads(const Texture* /*texture*/, BlendFunc /*blend*/, const Quad* q, std::size_t count) override {
        quads.insert(quads.end(), q, q + count);
    }
    void beginStencil(float /*alphaThreshold*/, bool /*inverted*/) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void endFrame() override {}
    void releaseTexture(Texture& /*texture*/) override {}
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }
    // Stands for a surface that lost its contents: as long as a test leaves `lost` true, even an
    // unchanged frame has to be drawn again.
    [[nodiscard]] bool needsRedraw() const override { return lost; }

    int frames = 0;
    bool lost = false;
    std::vector<Quad> quads;
};

// A white 10 x 10 quad with the full texture range, moved only along x, so two calls with the same
// x give equal quads.
Quad quadAt(float x) {
    engine::Transform t;
    t.tx = x;
    return engine::makeQuad(t, Size{10, 10}, engine::Rect{{0, 0}, {1, 1}}, Rgba{255, 255, 255, 255});
}

/// What a test frame is made of: one quad, then a clipped quad drawn inside a stencil of one quad.
struct FrameShape {
    Size design{1024, 768};
    Rgba clear{0, 0, 0, 255};
    BlendFunc blend;
    float threshold = 0.5F;
    bool inverted = false;
    // When false, the three clip calls go but the quads inside them are still drawn, so such a
    // frame differs in its clip calls alone.
    bool clipped = true;
    bool extraQuad = false;
    bool otherPicture = false;
    // Does nothing by default but is not left empty: drawShape calls it unconditionally, and
    // calling an empty std::function throws.
    std::function<void(Quad&)> changeFirst = [](Quad& /*q*/) {};
};

// Plays one whole frame into any renderer. The default shape makes three drawQuads calls of one
// quad each: one before the clip, one marking the stencil and one as clipped content. It checks
// nothing itself, so the same calls serve both recording and comparing.
void drawShape(engine::Renderer& r, const Texture* pic, const Texture* other, const FrameShape& shape) {
    r.beginFrame(Rect{{0, 0}, shape.design}, shape.clear);
    Quad first = quadAt(1.0F);
    shape.changeFirst(first);
    // A separate copy that changeFirst never touches, so a changed case alters exactly one of the
    // frame's quads.
    const Quad plain = quadAt(1.0F);
    // The shape's blend and picture choice apply to this call only; the later ones keep the
    // default blend and fixed textures.
    r.drawQuads(shape.otherPicture ? other : pic, shape.blend, &first, 1);
    if (shape.clipped) {
        r.beginStencil(shape.threshold, shape.inverted);
    }
    r.drawQuads(pic, BlendFunc{}, &plain, 1);
    if (shape.clipped) {
        r.beginClippedContent();
    }
    r.drawQuads(nullptr, BlendFunc{}, &plain, 1);
    if (shape.clipped) {
        r.endClip();
    }
    if (shape.extraQuad) {
        r.drawQuads(nullptr, BlendFunc{}, &plain, 1);
    }
    r.endFrame();
}

// `other` is compared with a default FrameShape, and `same` is the answer expected from both
// sides.
struct RecordCase {
    std::string name;
    FrameShape other;
    bool same;
};

// Starts from the default shape and applies one change, so a failing case points at the single
// property that the comparison missed.
FrameShape changed(const std::function<void(FrameShape&)>& change) {
    FrameShape shape;
    change(shape);
    return shape;
}

/// Names the case in test output.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameRecordTest : public ::testing::TestWithParam<RecordCase> {};

// Records the default frame and the case's frame separately, then compares both ways round, since
// an answer that depended on which record was asked would be wrong too.
TEST_P(FrameRecordTest, TwoFramesAreTheSameOnlyWhenEveryCallIs) {
    // The two pictures have the same size and no pixels, so only their identity or name can tell
    // them apart in the another_picture case.
    const Texture picture("p.png", 2, 2, {}, false);
    const Texture other("q.png", 2, 2, {}, false);
    FrameRecord a;
    FrameRecord b;
    drawShape(a, &picture, &other, FrameShape{});
    drawShape(b, &picture, &other, GetParam().other);
    EXPECT_EQ(a.sameAs(b), GetParam().same);
    EXPECT_EQ(b.sameAs(a), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameRecordTest,
    ::testing::Values(RecordCase{"identical", FrameShape{}, true},
                      RecordCase{"position_moved_by_one_bit", changed([](FrameShape& f) {
                                     // nextafter gives the neighbouring float, the smallest change
                                     // that x can hold. The frames must still differ, which rules
                                     // out a comparison with a tolerance.
                                     f.changeFirst = [](Quad& q) { q.tr.x = std::nextafter(q.tr.x, 1e9F); };
                                 }),
                                 false},
                      RecordCase{"opacity_one_step",
                                 changed([](FrameShape& f) { f.changeFirst = [](Quad& q) { q.bl.color.a = 254; }; }),
                                 false},
                      RecordCase{"texture_coordinate",
                                 changed([](FrameShape& f) { f.changeFirst = [](Quad& q) { q.tl.v = 0.5F; }; }), false},
                      RecordCase{"clear_colour", changed([](FrameShape& f) {
                                     f.clear = Rgba{0, 0, 1, 255};
                                 }),
                                 false},
                      RecordCase{"visible_area", changed([](FrameShape& f) {
                                     // Swaps width and height, so the area in square units stays
                                     // the same and only the shape of the visible rectangle
                                     // differs.
                                     f.design = Size{768, 1024};
                                 }),
                                 false},
                      RecordCase{"another_picture", changed([](FrameShape& f) { f.otherPicture = true; }), false},
                      RecordCase{"blend", changed([](FrameShape& f) {
                                     f.blend = BlendFunc{BlendFactor::One, BlendFactor::One};
                                 }),
                                 false},
                      RecordCase{"clip_threshold", changed([](FrameShape& f) { f.threshold = 0.25F; }), false},
                      RecordCase{"clip_inverted", changed([](FrameShape& f) { f.inverted = true; }), false},
                      RecordCase{"clip_left_out", changed([](FrameShape& f) { f.clipped = false; }), false},
                      RecordCase{"one_quad_more", changed([](FrameShape& f) { f.extraQuad = true; }), false}),
    [](const ::testing::TestParamInfo<RecordCase>& p) { return p.param.name; });

// Both frames use the same Texture object with equal quads, so comparing pointers would call them
// the same. The difference has to come from the picture's state as it was noted when each frame
// was recorded.
TEST(FrameRecordPictureTest, APictureChangedInPlaceMakesTheFrameDifferent) {
    Texture picture("label", 2, 2, {}, false);
    FrameRecord a;
    FrameRecord b;
    drawShape(a, &picture, &picture, FrameShape{});
    picture.markDirty();  // a label's letters were added to its picture
    drawShape(b, &picture, &picture, FrameShape{});
    EXPECT_FALSE(a.sameAs(b));
}

// A FrameRecord is itself a renderer, so one record can be replayed into another and the two
// compared call by call.
TEST(FrameRecordReplayTest, AReplayHandsOverEveryCallInOrder) {
    FrameRecord record;
    const Texture picture("p.png", 2, 2, {}, false);
    drawShape(record, &picture, &picture, FrameShape{});
    FrameRecord copy;
    record.replay(copy);
    EXPECT_TRUE(copy.sameAs(record));
    // Three is the default shape's quad count; it also rules out two empty records passing as
    // equal.
    EXPECT_EQ(copy.quadCount(), 3U);
}

/// The director with a renderer that counts the frames reaching it.
class UnchangedFrameTest : public enginetest::EngineTest {
public:
    // Puts the counting renderer in place of the fixture's and adds one opaque 4 x 4 sprite (4 * 4
    // * 4 = 64 bytes) at (100, 100). The tests start from this still scene and count the frames
    // that get through.
    UnchangedFrameTest() {
        Director::instance().setRenderer(&counting);
        sprite = engine::Sprite::createWithTexture(
            engine::makeRef<Texture>("still", 4, 4, std::vector<std::uint8_t>(64, 255), false),
            engine::Rect{{0, 0}, {4, 4}});
        sprite->setPosition({100, 100});
        scene->addChild(sprite);
    }
    // The director must be given back the host's renderer here, because `counting` is destroyed
    // right after this body and the base fixture still has its own teardown to run.
    ~UnchangedFrameTest() override { Director::instance().setRenderer(&host.renderer()); }
    UnchangedFrameTest(const UnchangedFrameTest&) = delete;
    UnchangedFrameTest& operator=(const UnchangedFrameTest&) = delete;
    UnchangedFrameTest(UnchangedFrameTest&&) = delete;
    UnchangedFrameTest& operator=(UnchangedFrameTest&&) = delete;

protected:
    CountingRenderer counting;
    engine::Ref<engine::Sprite> sprite;
};

// Sixty frames make one second. Only the first is drawn, yet the half-second callback fires and
// both time and frameCount cover all sixty: skipping a draw must not skip the step.
TEST_F(UnchangedFrameTest, AStillSceneIsDrawnOnceWhileItsClockAndCallbacksRunOn) {
    bool fired = false;
    sprite->scheduleOnce([&fired] { fired = true; }, 0.5F);
    frames(60);
    EXPECT_EQ(counting.frames, 1);
    EXPECT_FALSE(Director::instance().lastFrameDrawn());
    EXPECT_TRUE(fired);
    EXPECT_NEAR(Director::instance().time(), 1.0, 1e-9);
    EXPECT_EQ(Director::instance().frameCount(), 60U);
}

// The move lasts 0.5 s, which is 30 frames, so the count goes from 1 to 31 and then stands still.
// The final quad's left edge is 100 + 60 - 2 = 158, half the picture's width left of the sprite's
// position.
TEST_F(UnchangedFrameTest, EveryFrameOfAMoveIsDrawnAndTheLastPositionStays) {
    frames(1);
    sprite->runAction(engine::MoveBy::create(0.5F, {60, 0}));
    frames(30);
    EXPECT_EQ(counting.frames, 31);
    frames(30);
    EXPECT_EQ(counting.frames, 31);
    ASSERT_FALSE(counting.quads.empty());
    EXPECT_FLOAT_EQ(counting.quads[0].bl.x, 158.0F);  // the anchor at the centre of a 4 x 4 picture
}

TEST_F(UnchangedFrameTest, ARedrawIsDrawnWhenAskedForWhenThePictureIsFreedAndWhenTheSurfaceIsLost) {
    frames(2);
    ASSERT_EQ(counting.frames, 1);
    // The request holds for one frame: the next one is drawn although nothing changed, and the one
    // after it is skipped again.
    Director::instance().requestRedraw();
    frames(1);
    EXPECT_EQ(counting.frames, 2);
    EXPECT_TRUE(Director::instance().lastFrameDrawn());
    frames(1);
    EXPECT_EQ(counting.frames, 2);

    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks): freed at the end of the block by its reference count
    { const auto unused = engine::makeRef<Texture>("gone", 1, 1, std::vector<std::uint8_t>(4, 0), false); }
    frames(1);
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
    EXPECT_EQ(counting.frames, 3);

    // While the flag stays true each frame is drawn, 3 + 2 = 5; once it is cleared the still scene
    // is skipped again.
    counting.lost = true;
    frames(2);
    EXPECT_EQ(counting.frames, 5);
    counting.lost = false;
    frames(2);
    EXPECT_EQ(counting.frames, 5);
}

TEST_F(UnchangedFrameTest, AnInvisibleChangeIsNotDrawnAndAPausedWorldIsNotRedrawn) {
    frames(1);
    sprite->setTag(7);  // nothing that shows
    frames(1);
    EXPECT_EQ(counting.frames, 1);
    sprite->runAction(engine::MoveBy::create(1.0F, {60, 0}));
    // Pausing comes before the first frame of the move, so the sprite has not left its place and
    // ten paused frames add no draw. The first frame after resume moves it and is drawn.
    Director::instance().pause();
    frames(10);
    EXPECT_EQ(counting.frames, 1);
    Director::instance().resume();
    frames(1);
    EXPECT_EQ(counting.frames, 2);
}

}  // namespace

namespace {

// Separates step from draw. Six steps of 1/60 s finish the 0.1 s move and pass the 0.05 s callback
// while the renderer sees nothing; a single draw then shows the end position, 100 + 60 - 2 = 158.
TEST_F(UnchangedFrameTest, StepsMoveTheWorldWithoutDrawingAndOneDrawShowsWhereTheyLeftIt) {
    frames(1);
    sprite->runAction(engine::MoveBy::create(0.1F, {60, 0}));
    bool fired = false;
    sprite->scheduleOnce([&fired] { fired = true; }, 0.05F);
    for (int i = 0; i < 6; ++i) {
        Director::instance().step(1.0 / 60.0);
    }
    EXPECT_EQ(counting.frames, 1);
    EXPECT_TRUE(fired);
    Director::instance().draw();
    EXPECT_EQ(counting.frames, 2);
    ASSERT_FALSE(counting.quads.empty());
    EXPECT_FLOAT_EQ(counting.quads[0].bl.x, 158.0F);
    // One full frame plus six steps give 7; the separate draw adds nothing to the count.
    EXPECT_EQ(Director::instance().frameCount(), 7U);
}

}  // namespace

namespace {

/// Counts the frames and keeps the pictures it was asked to upload ahead.
class UploadingRenderer final : public engine::Renderer {
public:
    void beginFrame(const Rect& /*visibleDesign*/, Rgba /*clearColor*/) override { ++frames; }
    // `drawn` adds up over all frames and is not reset by beginFrame, so tests must expect running
    // totals.
    void drawQuads(const Texture* texture, BlendFunc /*blend*/, const Quad* /*q*/, std::size_t count) override {
        drawn += count;
        static_cast<void>(texture);
    }
    void beginStencil(float /*alphaThreshold*/, bool /*inverted*/) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void endFrame() override {}
    void releaseTexture(Texture& /*texture*/) override {}
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }
    // Marks the texture as uploaded at its current version and reports its full size as the bytes
    // sent. Without the handle and version the picture would still look due, and a later frame
    // could ask for it again.
    std::size_t uploadAhead(Texture& texture, std::size_t /*maxBytes*/) override {
        ahead.push_back(texture.name());
        texture.rendererHandle = 1;
        texture.uploadedVersion = texture.version();
        return texture.byteSize();
    }

    int frames = 0;
    std::size_t drawn = 0;
    std::vector<std::string> ahead;
};

// The sprite at x = 3000 adds no quad, but its picture is offered for upload after the first
// frame; the picture already on the screen is not.
TEST_F(UnchangedFrameTest, APictureOffTheScreenIsNotDrawnButGoesUpAheadOfTheFrameThatShowsIt) {
    UploadingRenderer uploading;
    Director::instance().setRenderer(&uploading);
    const auto away = engine::Sprite::createWithTexture(
        engine::makeRef<Texture>("away", 4, 4, std::vector<std::uint8_t>(64, 255), false),
        engine::Rect{{0, 0}, {4, 4}});
    away->setPosition({3000, 100});
    scene->addChild(away);
    frames(1);
    EXPECT_EQ(uploading.drawn, 1U);  // only the sprite on the screen
    EXPECT_EQ(uploading.ahead, std::vector<std::string>{"away"});
    frames(1);
    EXPECT_EQ(uploading.ahead.size(), 1U) << "uploaded once";
    away->setPosition({200, 100});
    frames(1);
    // The first frame drew 1 quad, the unchanged second none, and the third both sprites: 1 + 0 +
    // 2 = 3.
    EXPECT_EQ(uploading.drawn, 3U);
    // `uploading` is a local, so the director must let go of it before this function returns. The
    // checks above are EXPECTs, which let the test run on to this line when one fails.
    Director::instance().setRenderer(&counting);
}

}  // namespace
