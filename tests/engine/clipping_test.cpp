// Clipping nodes: the stencil, content and end calls reach the renderer in order, the stencil is placed in the
// clipping node's coordinates, the CPU hit test reads the stencil's alpha, and the stencil's life.

#include <gtest/gtest.h>

#include <vector>

#include "draw_recorder.h"
#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace {

using engine::ClippingNode;
using engine::Ref;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;
using enginetest::DrawCall;
using enginetest::DrawRecorder;

/// A w x h picture whose left half has alpha `left` and right half alpha `right`.
Ref<Texture> halfAndHalf(const std::string& name, int w, int h, std::uint8_t left, std::uint8_t right) {
    const auto width = static_cast<std::size_t>(w);
    const auto height = static_cast<std::size_t>(h);
    std::vector<std::uint8_t> px(width * height * 4U, 255);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            px[(y * width + x) * 4U + 3U] = x < width / 2 ? left : right;
        }
    }
    return engine::makeRef<Texture>(name, w, h, std::move(px), false);
}

Ref<Sprite> spriteOf(const Ref<Texture>& t) {
    return Sprite::createWithTexture(t, engine::Rect{{0, 0}, t->size()});
}

std::vector<DrawCall> draw(engine::Node& node) {
    DrawRecorder recorder;
    engine::RenderQueue queue(&recorder);
    node.visit(queue, engine::Transform::identity());
    queue.flush();
    return recorder.calls;
}

TEST(ClippingNode, DrawsStencilThenClippedChildrenBetweenTheRendererCalls) {
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        const auto stencilTex = halfAndHalf("stencil", 8, 8, 255, 0);
        const auto pictureTex = halfAndHalf("picture", 16, 16, 255, 255);
        auto clip = ClippingNode::create(spriteOf(stencilTex));
        clip->setAlphaThreshold(0.1F);
        clip->setInverted(inverted);
        clip->addChild(spriteOf(pictureTex));

        const auto calls = draw(*clip);
        ASSERT_EQ(calls.size(), 5U);
        EXPECT_EQ(calls[0].kind, DrawCall::Kind::Stencil);
        EXPECT_FLOAT_EQ(calls[0].threshold, 0.1F);
        EXPECT_EQ(calls[0].inverted, inverted);
        EXPECT_EQ(calls[1].kind, DrawCall::Kind::Quads);
        EXPECT_EQ(calls[1].texture, stencilTex.get());
        EXPECT_EQ(calls[2].kind, DrawCall::Kind::Content);
        EXPECT_EQ(calls[3].kind, DrawCall::Kind::Quads);
        EXPECT_EQ(calls[3].texture, pictureTex.get());
        EXPECT_EQ(calls[4].kind, DrawCall::Kind::End);
    }
}

// A card whose cut-out is drawn as its own child and also clips the card's picture (the pair-the-cards card).
TEST(ClippingNode, SiblingStencilIsDrawnNormallyAndAgainInTheClippingNodesCoordinates) {
    const auto cardTex = halfAndHalf("card", 200, 300, 255, 255);
    const auto cutTex = halfAndHalf("cut", 100, 300, 255, 0);
    const auto pictureTex = halfAndHalf("picture", 150, 150, 255, 255);
    auto card = spriteOf(cardTex);
    card->setPosition(400.0F, 500.0F);
    auto cut = spriteOf(cutTex);
    cut->setAnchorPoint({1.0F, 0.5F});
    cut->setPosition(200.0F, 150.0F);
    card->addChild(cut);
    auto clip = ClippingNode::create(cut);
    clip->setAlphaThreshold(0.1F);
    auto picture = spriteOf(pictureTex);
    picture->setPosition(100.0F, 150.0F);
    clip->addChild(picture);
    card->addChild(clip);

    const auto calls = draw(*card);
    std::vector<DrawCall::Kind> kinds;
    kinds.reserve(calls.size());
    for (const auto& c : calls) {
        kinds.push_back(c.kind);
    }
    using K = DrawCall::Kind;
    const std::vector<K> expected = {K::Quads, K::Quads, K::Stencil, K::Quads, K::Content, K::Quads, K::End};
    ASSERT_EQ(kinds, expected);
    EXPECT_EQ(calls[0].texture, cardTex.get());
    EXPECT_EQ(calls[1].texture, cutTex.get());
    EXPECT_EQ(calls[5].texture, pictureTex.get());
    const engine::Quad& shown = calls[1].quads[0];
    const engine::Quad& asStencil = calls[3].quads[0];
    EXPECT_EQ(calls[3].texture, cutTex.get());
    EXPECT_FLOAT_EQ(asStencil.bl.x, shown.bl.x);
    EXPECT_FLOAT_EQ(asStencil.bl.y, shown.bl.y);
    EXPECT_FLOAT_EQ(asStencil.tr.x, shown.tr.x);
    EXPECT_FLOAT_EQ(asStencil.tr.y, shown.tr.y);
    // The cut-out covers the card's right half: world x from 400 to 500.
    EXPECT_FLOAT_EQ(asStencil.bl.x, 400.0F);
    EXPECT_FLOAT_EQ(asStencil.tr.x, 500.0F);
}

TEST(ClippingNode, ShowsReadsTheStencilAlphaThroughEveryTransform) {
    // Stencil 40 x 20: left half alpha 255, right half alpha 20 (0.078, below 0.1).
    auto stencil = spriteOf(halfAndHalf("hit", 40, 20, 255, 20));
    stencil->setPosition(20.0F, 10.0F);  // centred: covers 0..40 x 0..20 in the clipping node
    auto clip = ClippingNode::create(stencil);
    auto parent = engine::Node::create();
    parent->setAnchorPoint({0.0F, 0.0F});
    parent->setPosition(100.0F, 50.0F);
    parent->setScale(2.0F);  // the stencil covers world 100..180 x 50..90
    parent->addChild(clip);

    struct Case {
        Vec2 world;
        float threshold;
        bool inverted;
        bool shows;
    };
    const std::vector<Case> cases = {
        {{110.0F, 60.0F}, 0.1F, false, true},   // opaque half
        {{170.0F, 60.0F}, 0.1F, false, false},  // faint half, below the threshold
        {{170.0F, 60.0F}, 0.05F, false, true},  // faint half, above a lower threshold
        {{170.0F, 60.0F}, 1.0F, false, true},   // no alpha test: the whole picture
        {{95.0F, 60.0F}, 1.0F, false, false},   // outside the picture
        {{110.0F, 60.0F}, 0.1F, true, false},   // inverted
        {{190.0F, 60.0F}, 0.1F, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << " t=" << c.threshold);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        EXPECT_EQ(clip->shows(c.world), c.shows);
    }
}

TEST(ClippingNode, ParentlessStencilLivesWithTheClippingNodeButASiblingStencilDoesNot) {
    engine::HeadlessHost host({1024, 768});
    auto scene = engine::Scene::create();
    auto own = spriteOf(halfAndHalf("own", 4, 4, 255, 255));
    auto ownClip = ClippingNode::create(own);
    auto card = spriteOf(halfAndHalf("card2", 4, 4, 255, 255));
    auto cut = spriteOf(halfAndHalf("cut2", 4, 4, 255, 255));
    card->addChild(cut);
    auto siblingClip = ClippingNode::create(cut);
    card->addChild(siblingClip);
    scene->addChild(ownClip);
    scene->addChild(card);

    own->runAction(engine::MoveBy::create(1.0F, {100.0F, 0.0F}));
    cut->runAction(engine::MoveBy::create(1.0F, {100.0F, 0.0F}));
    engine::Director::instance().runScene(scene);
    EXPECT_TRUE(own->isRunning());
    host.advance(0.5);
    EXPECT_GT(own->position().x, 10.0F);

    ownClip->removeFromParent();
    siblingClip->removeFromParent();
    EXPECT_FALSE(own->isRunning());
    EXPECT_EQ(own->numberOfRunningActions(), 0);
    // The cut-out belongs to the card: removing the clipping node that used it must not stop it.
    EXPECT_TRUE(cut->isRunning());
    const float cutX = cut->position().x;
    host.advance(0.25);
    EXPECT_GT(cut->position().x, cutX);
}

}  // namespace
