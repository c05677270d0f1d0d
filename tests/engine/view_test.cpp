// The window mapping (exact fit, y flipped) and the headless host's exact design-point input.

#include "engine/view.h"

#include <gtest/gtest.h>

#include <ostream>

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

INSTANTIATE_TEST_SUITE_P(Windows, ExactTapTest,
                         ::testing::Values(TapWindow{{1024, 768}}, TapWindow{{1920, 1080}}, TapWindow{{1000, 700}},
                                           TapWindow{{2340, 1080}}, TapWindow{{777, 555}}));

}  // namespace
}  // namespace enginetest
