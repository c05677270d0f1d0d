#include "tests/visual/test_scenes.h"

#include <cstdint>
#include <vector>

#include "engine/clipping_node.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace visual {
namespace {

using engine::Ref;
using engine::Sprite;
using engine::Vec2;

Ref<engine::ColorLayer> background(engine::Rgba colour) {
    return engine::ColorLayer::create(colour);
}

Ref<Sprite> sprite(const std::string& file, Vec2 at) {
    Ref<Sprite> s = Sprite::create(file);
    s->setPosition(at);
    return s;
}

/// A clip of "disc.png" (radius 28) at `at` whose content is a green square of 100 x 100.
Ref<engine::ClippingNode> discClip(Vec2 at, bool inverted) {
    Ref<engine::ClippingNode> clip = engine::ClippingNode::create(sprite("disc.png", {0, 0}));
    clip->setAlphaThreshold(0.5F);
    clip->setInverted(inverted);
    clip->setPosition(at);
    Ref<Sprite> square = sprite("white.png", {0, 0});
    square->setScale(2.5F);
    square->setColor({0, 255, 0});
    clip->addChild(square);
    return clip;
}

// Sprites: a two-colour picture rotated 90 degrees clockwise, a half-transparent white square, a tinted one, a
// scaled one.
TestScene spritesScene() {
    TestScene t{engine::Scene::create(), {}};
    t.scene->addChild(background(kBackground));
    Ref<Sprite> halves = sprite("halves.png", {300, 400});  // 80 x 40: left red, right blue
    halves->setRotation(90.0F);
    t.scene->addChild(halves);
    Ref<Sprite> faded = sprite("white.png", {600, 200});  // 40 x 40
    faded->setOpacity(128);
    t.scene->addChild(faded);
    Ref<Sprite> tinted = sprite("white.png", {700, 200});
    tinted->setColor({255, 128, 0});
    t.scene->addChild(tinted);
    Ref<Sprite> big = sprite("white.png", {800, 600});
    big->setScale(2.0F);
    big->setColor({255, 255, 0});
    t.scene->addChild(big);
    Ref<Sprite> anchored = sprite("white.png", {100, 100});
    anchored->setAnchorPoint({0.0F, 0.0F});  // bottom-left corner at (100, 100)
    anchored->setColor({255, 0, 255});
    t.scene->addChild(anchored);
    return t;
}

// Clipping: a plain clip, one whose stencil is larger than its content (the stencil must not show), an inverted
// one, a clip inside a clip, and a clip drawn after the nested one.
TestScene clippingScene() {
    TestScene t{engine::Scene::create(), {}};
    t.scene->addChild(background({0, 0, 0, 255}));
    t.scene->addChild(discClip({512, 384}, false));

    Ref<engine::ClippingNode> hidden = engine::ClippingNode::create(sprite("disc.png", {0, 0}));
    hidden->setAlphaThreshold(0.5F);
    hidden->setPosition({200, 384});
    Ref<Sprite> dot = sprite("white.png", {0, 0});
    dot->setScale(0.25F);  // 10 x 10 white inside a disc of radius 28
    hidden->addChild(dot);
    t.scene->addChild(hidden);

    t.scene->addChild(discClip({800, 384}, true));

    // Outer: the disc at (512, 600). Inner: a 40 x 40 square whose left edge is the disc's centre.
    Ref<engine::ClippingNode> outer = engine::ClippingNode::create(sprite("disc.png", {0, 0}));
    outer->setAlphaThreshold(0.5F);
    outer->setPosition({512, 600});
    Ref<Sprite> innerStencil = sprite("white.png", {20, 0});
    Ref<engine::ClippingNode> inner = engine::ClippingNode::create(innerStencil);
    Ref<Sprite> square = sprite("white.png", {0, 0});
    square->setScale(2.5F);
    square->setColor({0, 255, 0});
    inner->addChild(square);
    outer->addChild(inner);
    t.scene->addChild(outer);

    t.scene->addChild(discClip({512, 150}, false));
    Ref<Sprite> after = sprite("white.png", {100, 100});  // unclipped, drawn last
    after->setColor({255, 0, 0});
    t.scene->addChild(after);
    return t;
}

// A white "H" with a red outline, centred.
TestScene labelScene() {
    TestScene t{engine::Scene::create(), {}};
    t.scene->addChild(background({0, 0, 0, 255}));
    Ref<engine::Label> label = engine::Label::create("H", "font.ttf", 160.0F);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({255, 0, 0, 255}, 6);
    label->setPosition({512, 384});
    t.scene->addChild(label);
    return t;
}

// Batching: 200 sprites of one picture, then 10 alternating between two pictures, then one more of the first
// after a change of blend function: 1 (layer) + 1 + 10 + 1 draw calls.
TestScene batchingScene() {
    TestScene t{engine::Scene::create(), {}};
    t.scene->addChild(background(kBackground));
    for (int i = 0; i < 200; ++i) {
        const int column = i % 20;
        const int row = i / 20;
        t.scene->addChild(
            sprite("white.png", {static_cast<float>(20 + column * 40), static_cast<float>(500 + row * 20)}));
    }
    for (int i = 0; i < 10; ++i) {
        t.scene->addChild(sprite(i % 2 == 0 ? "halves.png" : "white.png", {static_cast<float>(60 + i * 90), 200}));
    }
    Ref<Sprite> additive = sprite("white.png", {900, 100});
    additive->setBlendFunc({engine::BlendFactor::SrcAlpha, engine::BlendFactor::One});
    t.scene->addChild(additive);
    return t;
}

// A picture made in memory: red for two frames, then its pixels turn blue (the renderer must upload again).
TestScene textureUpdateScene() {
    TestScene t{engine::Scene::create(), {}};
    t.scene->addChild(background(kBackground));
    std::vector<std::uint8_t> red(std::size_t{64} * 64 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    Ref<engine::Texture> texture = engine::makeRef<engine::Texture>("made-in-memory", 64, 64, red, false);
    Ref<Sprite> s = Sprite::createWithTexture(texture, {{0, 0}, {64, 64}});
    s->setPosition({512, 384});
    t.scene->addChild(s);
    t.beforeFrame = [texture](int frame) {
        if (frame == 3) {
            std::vector<std::uint8_t>& px = texture->mutablePixels();
            for (std::size_t i = 0; i < px.size(); i += 4) {
                px[i] = 0;
                px[i + 2] = 255;
            }
            texture->markDirty();
        }
    };
    return t;
}

}  // namespace

TestScene buildTestScene(const std::string& name) {
    if (name == "sprites") {
        return spritesScene();
    }
    if (name == "clipping") {
        return clippingScene();
    }
    if (name == "label") {
        return labelScene();
    }
    if (name == "batching") {
        return batchingScene();
    }
    if (name == "texture-update") {
        return textureUpdateScene();
    }
    return {};
}

}  // namespace visual
