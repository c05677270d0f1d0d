// The window mapping (exact fit, y flipped; fitted without stretching after a resize) and the headless host's
// exact design-point input.

#include "engine/view.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/events.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

TEST(ViewTest, WindowPixelsMapOntoTheDesignAreaAlongEachAxis) {
    auto view = View::create("t", {1280, 600});
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->windowToDesign({0, 0}), (Vec2{0, 768}));
    EXPECT_EQ(view->windowToDesign({1280, 600}), (Vec2{1024, 0}));
    EXPECT_EQ(view->windowToDesign({640, 150}), (Vec2{512, 576}));
    EXPECT_EQ(view->designToWindow({512, 576}), (Vec2{640, 150}));
}

/// A window that took another size after the design resolution was set for it.
struct FitCase {
    const char* name;
    Size built;
    Size now;
    Rect visible;  // the design rectangle shown across the whole window
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewFitTest, TheOldPictureIsScaledAlikeAlongBothAxesCentredAndTheBandsShowTheDesignPlane) {
    const FitCase& c = GetParam();
    auto view = View::create("t", c.built);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    const double builtAcross = c.built.width / 1024.0;
    const double builtUp = c.built.height / 768.0;
    view->setFrameSize(c.now);
    EXPECT_EQ(view->fittedFrameSize(), c.built);
    const Rect v = view->visibleDesignRect();
    EXPECT_NEAR(v.origin.x, c.visible.origin.x, 0.01F);
    EXPECT_NEAR(v.origin.y, c.visible.origin.y, 0.01F);
    EXPECT_NEAR(v.size.width, c.visible.size.width, 0.01F);
    EXPECT_NEAR(v.size.height, c.visible.size.height, 0.01F);
    // Pixels per design unit keep the proportions they had in the window the design was set for.
    const Vec2 origin = view->designToWindow({0, 0});
    const Vec2 corner = view->designToWindow({1024, 768});
    const double across = (corner.x - origin.x) / 1024.0;
    const double up = (origin.y - corner.y) / 768.0;
    EXPECT_NEAR(across / up, builtAcross / builtUp, 1e-5);
    // The design area's middle is the window's middle, and touches map back where they were drawn.
    EXPECT_NEAR(view->designToWindow({512, 384}).x, c.now.width / 2, 0.01F);
    EXPECT_NEAR(view->designToWindow({512, 384}).y, c.now.height / 2, 0.01F);
    const Vec2 back = view->windowToDesign(view->designToWindow({100, 700}));
    EXPECT_NEAR(back.x, 100.0F, 0.01F);
    EXPECT_NEAR(back.y, 700.0F, 0.01F);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ViewFitTest,
    ::testing::Values(
        // The same proportions: the exact fit, whatever the size.
        FitCase{"same_shape_larger", {1024, 768}, {2048, 1536}, {{0, 0}, {1024, 768}}},
        FitCase{"stretched_window_kept_stretched", {1280, 600}, {2560, 1200}, {{0, 0}, {1024, 768}}},
        // Turned: the old picture at 0.75 fills the width; 1365.3 design units of height show.
        FitCase{"tablet_turned", {1024, 768}, {768, 1024}, {{0, -298.667F}, {1024, 1365.333F}}},
        // Wider: the height is met; bands of design plane either side.
        FitCase{"tablet_widened", {1024, 768}, {1280, 600}, {{-307.2F, 0}, {1638.4F, 768}}},
        // A phone's picture, built stretched 1.875 x 1.406 pixels a unit, turned: at 0.5625 it meets the width.
        FitCase{"phone_turned", {1920, 1080}, {1080, 1920}, {{0, -829.630F}, {1024, 2427.259F}}}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

TEST(ViewTest, SettingTheDesignAgainFitsItExactlyToTheWindowOfThatMoment) {
    auto view = View::create("t", {1024, 768});
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    std::vector<Size> reported;
    view->setFrameSizeHook([&](Size s) { reported.push_back(s); });
    view->setFrameSize({768, 1024});
    view->setFrameSize({768, 1024});  // no change, no call
    EXPECT_EQ(reported, (std::vector<Size>{{768, 1024}}));
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->visibleDesignRect().origin, (Vec2{0, 0}));
    EXPECT_EQ(view->visibleDesignRect().size, (Size{768, 1024}));
    EXPECT_EQ(view->windowToDesign({0, 0}), (Vec2{0, 1024}));
}

TEST(ViewTest, BeforeADesignResolutionTheFrameIsTheDesignArea) {
    auto view = View::create("t", {800, 600});
    EXPECT_EQ(view->windowToDesign({100, 100}), (Vec2{100, 500}));
}

/// A window size whose ratios to the design area are not neat binary fractions.
struct TapWindow {
    Size size;
};

/// Names the case by its window size in test output, e.g. "1920x1080".
void PrintTo(const TapWindow& w, std::ostream* os) {
    *os << w.size.width << "x" << w.size.height;
}

class ExactTapTest : public EngineTest, public ::testing::WithParamInterface<TapWindow> {};

TEST_P(ExactTapTest, TouchesArriveExactlyAtTheDesignPointGiven) {
    Director::instance().view()->setFrameSize(GetParam().size);
    Director::instance().view()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    std::vector<Vec2> seen;
    auto n = Node::create();
    scene->addChild(n);
    auto l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        seen.push_back(t.location);
        return false;
    };
    Director::instance().events().addListener(l, n.get());
    const std::vector<Vec2> points{
        {0.1F, 0.2F}, {333.3F, 444.4F}, {1023.9F, 767.9F}, {512.0F, 384.0F}, {17.77F, 701.01F}};
    for (const Vec2 p : points) {
        host.touchDown(p);
        host.touchUp(p);
    }
    host.stepFrame();
    EXPECT_EQ(seen, points);
}

class ViewScrollTest : public EngineTest {};

TEST_F(ViewScrollTest, AWheelInPixelsArrivesInDesignUnitsOfTheFittedWindow) {
    View& view = *Director::instance().view();
    view.setFrameSize({1024, 768});
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    view.setFrameSize({2048, 768});  // twice as wide: the height is met, a pixel is a unit either way
    std::vector<Vec2> seen;
    auto n = Node::create();
    scene->addChild(n);
    auto l = ScrollListener::create();
    l->onScrolled = [&](Vec2 amount) {
        seen.push_back(amount);
        return true;
    };
    Director::instance().events().addListener(l, n.get());
    host.scrollPixels(30, 40);
    host.stepFrame();
    EXPECT_EQ(seen, (std::vector<Vec2>{{30, 40}}));
}

INSTANTIATE_TEST_SUITE_P(Windows, ExactTapTest,
                         ::testing::Values(TapWindow{{1024, 768}}, TapWindow{{1920, 1080}}, TapWindow{{1000, 700}},
                                           TapWindow{{2340, 1080}}, TapWindow{{777, 555}}));

}  // namespace
}  // namespace enginetest
