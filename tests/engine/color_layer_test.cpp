// Colour layers: their own area, or the whole part of the design plane a turned window shows.

#include <gtest/gtest.h>

#include <vector>

#include "draw_recorder.h"
#include "engine/layer.h"
#include "engine/view.h"
#include "engine_fixture.h"

namespace {

using engine::ColorLayer;
using engine::Rect;
using enginetest::DrawRecorder;

/// The corners (min x, min y, max x, max y) of the one quad `layer` draws.
std::vector<float> drawnBox(ColorLayer& layer) {
    DrawRecorder recorder;
    engine::RenderQueue queue(&recorder);
    layer.visit(queue, engine::Transform::identity());
    queue.flush();
    const auto quads = recorder.quads();
    EXPECT_EQ(quads.size(), 1U);
    if (quads.empty()) {
        return {};
    }
    const engine::Quad& q = quads[0].second;
    return {q.bl.x, q.bl.y, q.tr.x, q.tr.y};
}

class ColorLayerTest : public enginetest::EngineTest {
protected:
    ColorLayerTest() {
        engine::Director::instance().view()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    }
};

TEST_F(ColorLayerTest, ABackdropThatFillsTheVisibleAreaCoversTheBandsOfATurnedWindow) {
    auto backdrop = ColorLayer::create({200, 160, 230, 255});
    backdrop->setScale(2.0F);
    backdrop->setFillsVisibleArea(true);
    auto plain = ColorLayer::create({200, 160, 230, 255});
    EXPECT_EQ(drawnBox(*backdrop), (std::vector<float>{0, 0, 1024, 768})) << "in its own window: the design area";

    host.resizeWindow({390, 844});  // a landscape phone's screen turned to portrait
    const Rect visible = engine::Director::instance().view()->visibleDesignRect();
    ASSERT_GT(visible.size.height, 2.0F * 768.0F) << "the turned window shows far more than the design's height";
    EXPECT_EQ(drawnBox(*backdrop),
              (std::vector<float>{visible.minX(), visible.minY(), visible.maxX(), visible.maxY()}));
    EXPECT_EQ(drawnBox(*plain), (std::vector<float>{0, 0, 1024, 768})) << "other colour layers keep their own area";
}

}  // namespace
