// Scroll views: dragging moves the container along its direction only, stops at both ends, glides a little
// after release, shares its touches with the listeners below, and clips drawing to the view.

#include "engine/scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "draw_recorder.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/renderer.h"

namespace {

using engine::Ref;
using engine::ScrollDirection;
using engine::ScrollView;
using engine::Vec2;

constexpr float kContainerWidth = 2000.0F;
constexpr float kMinX = 1024.0F - kContainerWidth;

/// A running scene with a full-screen layer that has its own non-swallowing listener (like the level screen)
/// and a scroll view over a 2000 x 768 container added above it.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<engine::HeadlessHost>(engine::Size{1024, 768});
        scene_ = engine::Scene::create();
        below_ = engine::Layer::create();
        scene_->addChild(below_);
        container_ = engine::Layer::create();
        container_->setContentSize({kContainerWidth, 768.0F});
        view_ = ScrollView::create({1024.0F, 768.0F}, container_);
        view_->setDirection(ScrollDirection::Horizontal);
        view_->setBounceable(false);
        scene_->addChild(view_);
        engine::Director::instance().runScene(scene_);

        auto listener = engine::TouchListener::create();
        listener->onBegan = [this](const engine::Touch&) {
            ++belowBegan_;
            return true;
        };
        listener->onEnded = [this](const engine::Touch&) { ++belowEnded_; };
        engine::Director::instance().events().addListener(listener, below_.get());
        host_->stepFrame();
    }

    /// Finger down at `from`, then one move per frame by `step`, `frames` times (no release).
    void drag(Vec2 from, Vec2 step, int frames) {
        host_->touchDown(from);
        host_->stepFrame();
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            host_->touchMove(at);
            host_->stepFrame();
        }
        last_ = at;
    }
    void release() {
        host_->touchUp(last_);
        host_->stepFrame();
    }

    std::unique_ptr<engine::HeadlessHost> host_;
    Ref<engine::Scene> scene_;
    Ref<engine::Layer> below_;
    Ref<engine::Layer> container_;
    Ref<ScrollView> view_;
    Vec2 last_;
    int belowBegan_ = 0;
    int belowEnded_ = 0;
};

TEST_F(ScrollViewTest, DragMovesTheContainerAlongItsDirectionOnlyAndSharesTheTouch) {
    struct Case {
        ScrollDirection direction;
        Vec2 expected;
    };
    // A container taller than the view, so both axes have room to move.
    container_->setContentSize({kContainerWidth, 2000.0F});
    const std::vector<Case> cases = {
        {ScrollDirection::Horizontal, {-100.0F, 0.0F}},
        {ScrollDirection::Vertical, {0.0F, -50.0F}},
        {ScrollDirection::Both, {-100.0F, -50.0F}},
    };
    for (const Case& c : cases) {
        view_->setDirection(c.direction);
        view_->setContentOffset({0.0F, 0.0F});
        const int began = belowBegan_;
        const int ended = belowEnded_;
        drag({500.0F, 400.0F}, {-20.0F, -10.0F}, 5);
        EXPECT_FLOAT_EQ(view_->contentOffset().x, c.expected.x);
        EXPECT_FLOAT_EQ(view_->contentOffset().y, c.expected.y);
        EXPECT_EQ(view_->contentOffset(), container_->position());
        host_->touchMove(last_);  // hold still so nothing glides
        host_->stepFrame();
        host_->stepFrame();
        release();
        EXPECT_EQ(belowBegan_, began + 1);
        EXPECT_EQ(belowEnded_, ended + 1);
    }
}

TEST_F(ScrollViewTest, DraggingStopsExactlyAtBothEnds) {
    EXPECT_EQ(view_->minContainerOffset(), (Vec2{kMinX, 0.0F}));
    EXPECT_EQ(view_->maxContainerOffset(), (Vec2{0.0F, 0.0F}));

    drag({500.0F, 400.0F}, {60.0F, 0.0F}, 5);  // towards the left end: already there
    EXPECT_FLOAT_EQ(view_->contentOffset().x, 0.0F);
    release();

    drag({1000.0F, 400.0F}, {-50.0F, 0.0F}, 20);  // 1000 units left, more than the container has
    EXPECT_FLOAT_EQ(view_->contentOffset().x, kMinX);
    release();
    host_->advance(2.0);
    EXPECT_FLOAT_EQ(view_->contentOffset().x, kMinX);

    drag({10.0F, 400.0F}, {50.0F, 0.0F}, 20);
    EXPECT_FLOAT_EQ(view_->contentOffset().x, 0.0F);
    release();
    host_->advance(2.0);
    EXPECT_FLOAT_EQ(view_->contentOffset().x, 0.0F);
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowingDownAndStops) {
    drag({900.0F, 400.0F}, {-30.0F, 0.0F}, 6);
    const float atRelease = view_->contentOffset().x;
    EXPECT_FLOAT_EQ(atRelease, -180.0F);
    release();
    EXPECT_TRUE(view_->isGliding());
    host_->advance(0.1);
    const float early = view_->contentOffset().x;
    host_->advance(0.1);
    const float later = view_->contentOffset().x;
    EXPECT_LT(early, atRelease);
    EXPECT_LT(later, early);
    EXPECT_LT(early - later, atRelease - early);  // slowing down
    host_->advance(3.0);
    EXPECT_FALSE(view_->isGliding());
    const float rest = view_->contentOffset().x;
    host_->advance(1.0);
    EXPECT_EQ(view_->contentOffset().x, rest);
    EXPECT_GE(rest, kMinX);
    EXPECT_EQ(view_->contentOffset().y, 0.0F);
}

TEST_F(ScrollViewTest, AGlideYieldsToCodeAndActionsThatMoveTheContainer) {
    // An action moving the container (the level screen centring a level) wins over the glide.
    drag({900.0F, 400.0F}, {-30.0F, 0.0F}, 6);
    release();
    ASSERT_TRUE(view_->isGliding());
    container_->runAction(engine::MoveTo::create(0.3F, {-900.0F, 0.0F}));
    host_->advance(1.0);
    EXPECT_FLOAT_EQ(view_->contentOffset().x, -900.0F);
    EXPECT_FALSE(view_->isGliding());

    // So does an offset set by code, which is taken as it is.
    drag({100.0F, 400.0F}, {30.0F, 0.0F}, 6);
    release();
    ASSERT_TRUE(view_->isGliding());
    view_->setContentOffset({-500.0F, 0.0F});
    host_->advance(1.0);
    EXPECT_EQ(container_->position(), (Vec2{-500.0F, 0.0F}));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewDoNotScrollAndDrawingIsClippedToIt) {
    view_->setViewSize({400.0F, 300.0F});
    view_->setPosition(100.0F, 100.0F);
    drag({700.0F, 600.0F}, {-50.0F, 0.0F}, 4);  // starts outside the view
    release();
    EXPECT_EQ(view_->contentOffset().x, 0.0F);
    EXPECT_EQ(belowEnded_, 1);  // the touch still reached the layer below
    drag({300.0F, 200.0F}, {-50.0F, 0.0F}, 4);
    release();
    EXPECT_LT(view_->contentOffset().x, -150.0F);

    auto content = engine::ColorLayer::create({255, 0, 0, 255}, 100.0F, 100.0F);
    container_->addChild(content);
    enginetest::DrawRecorder recorder;
    engine::RenderQueue queue(&recorder);
    view_->visit(queue, engine::Transform::identity());
    queue.flush();
    using K = enginetest::DrawCall::Kind;
    ASSERT_EQ(recorder.calls.size(), 5U);
    EXPECT_EQ(recorder.calls[0].kind, K::Stencil);
    ASSERT_EQ(recorder.calls[1].quads.size(), 1U);
    const engine::Quad& clip = recorder.calls[1].quads[0];
    EXPECT_EQ(recorder.calls[1].texture, nullptr);
    EXPECT_FLOAT_EQ(clip.bl.x, 100.0F);
    EXPECT_FLOAT_EQ(clip.bl.y, 100.0F);
    EXPECT_FLOAT_EQ(clip.tr.x, 500.0F);
    EXPECT_FLOAT_EQ(clip.tr.y, 400.0F);
    EXPECT_EQ(recorder.calls[2].kind, K::Content);
    EXPECT_EQ(recorder.calls[3].kind, K::Quads);  // the colour layer, inside the clip
    EXPECT_EQ(recorder.calls[4].kind, K::End);
}

TEST_F(ScrollViewTest, AFullScreenViewDrawsWithoutAStencil) {
    container_->addChild(engine::ColorLayer::create({255, 0, 0, 255}, 100.0F, 100.0F));
    enginetest::DrawRecorder recorder;
    engine::RenderQueue queue(&recorder);
    view_->visit(queue, engine::Transform::identity());
    queue.flush();
    ASSERT_EQ(recorder.calls.size(), 1U);
    EXPECT_EQ(recorder.calls[0].kind, enginetest::DrawCall::Kind::Quads);
}

}  // namespace
