// Transforms: layers scale about their centre, sprites about their anchor; bounding boxes after rotation;
// conversions through every ancestor; drawing order by z-order and order of addition.

#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using engine::Layer;
using engine::Node;
using engine::Rect;
using engine::Vec2;

class TransformTest : public EngineTest {};

void expectRect(const Rect& r, float minX, float minY, float maxX, float maxY) {
    EXPECT_NEAR(r.minX(), minX, 1e-3F);
    EXPECT_NEAR(r.minY(), minY, 1e-3F);
    EXPECT_NEAR(r.maxX(), maxX, 1e-3F);
    EXPECT_NEAR(r.maxY(), maxY, 1e-3F);
}

TEST_F(TransformTest, LayerScaledInXShrinksTowardsTheMiddleOfTheScreen) {
    auto layer = Layer::create();
    scene->addChild(layer);
    layer->setScaleX(0.75F);
    // The full-screen layer keeps its centre at (512, 384); 1024 * 0.75 = 768 wide.
    expectRect(layer->boundingBox(), 128.0F, 0.0F, 896.0F, 768.0F);
    // Its left edge point (0, y) lands at x = 128 on screen; its centre stays put.
    const Vec2 left = layer->convertToWorldSpace({0.0F, 100.0F});
    EXPECT_FLOAT_EQ(left.x, 128.0F);
    EXPECT_FLOAT_EQ(left.y, 100.0F);
    const Vec2 centre = layer->convertToWorldSpace({512.0F, 384.0F});
    EXPECT_FLOAT_EQ(centre.x, 512.0F);
    EXPECT_FLOAT_EQ(centre.y, 384.0F);
}

TEST_F(TransformTest, LayerIsPositionedByItsCornerNotItsAnchor) {
    auto layer = Layer::create();
    scene->addChild(layer);
    layer->setPosition(100.0F, 50.0F);
    expectRect(layer->boundingBox(), 100.0F, 50.0F, 1124.0F, 818.0F);
    layer->setScale(0.5F);
    // Scaled about its centre, which sits at (100 + 512, 50 + 384).
    expectRect(layer->boundingBox(), 356.0F, 242.0F, 868.0F, 626.0F);
}

TEST_F(TransformTest, SpritePositionIsWhereItsAnchorSits) {
    auto node = Node::create();
    node->setContentSize({100.0F, 40.0F});
    node->setPosition(200.0F, 300.0F);
    expectRect(node->boundingBox(), 150.0F, 280.0F, 250.0F, 320.0F);
    node->setAnchorPoint({0.0F, 0.0F});
    expectRect(node->boundingBox(), 200.0F, 300.0F, 300.0F, 340.0F);
}

TEST_F(TransformTest, RotatedBoundingBoxIsTheBoxAroundTheTurnedRectangle) {
    auto node = Node::create();
    node->setContentSize({100.0F, 40.0F});
    node->setPosition(200.0F, 300.0F);
    node->setRotation(90.0F);
    expectRect(node->boundingBox(), 180.0F, 250.0F, 220.0F, 350.0F);
    node->setRotation(45.0F);
    const float half = (100.0F + 40.0F) * 0.5F * 0.70710678F;
    expectRect(node->boundingBox(), 200.0F - half, 300.0F - half, 200.0F + half, 300.0F + half);
}

TEST_F(TransformTest, PositiveRotationTurnsClockwise) {
    auto node = Node::create();
    node->setContentSize({100.0F, 40.0F});
    node->setAnchorPoint({0.0F, 0.0F});
    node->setRotation(90.0F);
    // Clockwise with y up: the content's +x axis points down the screen.
    const Vec2 p = node->nodeToParentTransform().apply(Vec2{10.0F, 0.0F});
    EXPECT_FLOAT_EQ(p.x, 0.0F);
    EXPECT_FLOAT_EQ(p.y, -10.0F);
}

TEST_F(TransformTest, ScaledSpriteBoundingBoxScalesAboutTheAnchor) {
    auto node = Node::create();
    node->setContentSize({100.0F, 40.0F});
    node->setPosition(200.0F, 300.0F);
    node->setScale(2.0F, 0.5F);
    expectRect(node->boundingBox(), 100.0F, 290.0F, 300.0F, 310.0F);
}

TEST_F(TransformTest, ConvertToNodeSpaceGoesThroughEveryAncestor) {
    auto layer = Layer::create();
    scene->addChild(layer);
    layer->setScale(0.5F);  // about (512, 384)
    auto card = Node::create();
    card->setContentSize({100.0F, 100.0F});
    card->setPosition(512.0F, 384.0F);
    card->setRotation(90.0F);
    layer->addChild(card);
    // The card's centre is at the screen centre; a point 10 units right of it on screen is 20 units away in the
    // layer, which the card's clockwise quarter turn makes its local +y direction.
    const Vec2 local = card->convertToNodeSpace({522.0F, 384.0F});
    EXPECT_NEAR(local.x, 50.0F, 1e-3F);
    EXPECT_NEAR(local.y, 70.0F, 1e-3F);
    const Vec2 back = card->convertToWorldSpace(local);
    EXPECT_NEAR(back.x, 522.0F, 1e-3F);
    EXPECT_NEAR(back.y, 384.0F, 1e-3F);
}

TEST_F(TransformTest, ChildrenAreOrderedByZThenByOrderOfAddition) {
    auto parent = Node::create();
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    auto d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    const auto& kids = parent->children();
    ASSERT_EQ(kids.size(), 4U);
    EXPECT_EQ(kids[0].get(), b.get());
    EXPECT_EQ(kids[1].get(), d.get());
    EXPECT_EQ(kids[2].get(), a.get());
    EXPECT_EQ(kids[3].get(), c.get());
    // Moving a child to a new z-order puts it last among its new equals.
    a->setLocalZOrder(0);
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->children()[3].get(), a.get());
}

TEST_F(TransformTest, LayerAndSceneTakeTheDesignSize) {
    engine::Director::instance().view()->setDesignResolutionSize(768.0F, 1024.0F, engine::ResolutionPolicy::ExactFit);
    auto layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), (engine::Size{768.0F, 1024.0F}));
    auto colour = engine::ColorLayer::create({10, 20, 30, 40});
    EXPECT_EQ(colour->contentSize(), (engine::Size{768.0F, 1024.0F}));
    EXPECT_EQ(colour->color(), (engine::Rgb{10, 20, 30}));
    EXPECT_EQ(colour->opacity(), 40);
    EXPECT_EQ(colour->position(), (Vec2{0.0F, 0.0F}));
}

}  // namespace
}  // namespace enginetest
