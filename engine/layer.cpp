// Layers, colour layers and scenes: design-area sized nodes positioned by their bottom-left corner.

#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/view.h"

namespace engine {

// Sizes layers and scenes to the director's design area and draws colour layers as single quads. A
// layer gets its size in the constructor, then create() runs init(); a colour layer's own size is
// set last because init() would overwrite it. The colour is stored split into node colour and
// opacity, which draw() joins again, so later changes to either show.
Layer::Layer() {
    // Named through Node because an override in a derived class cannot run while this constructor
    // does.
    Node::setContentSize(Director::instance().winSize());
}

Ref<Layer> Layer::create() {
    Ref<Layer> layer = makeRef<Layer>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    setAnchorPoint({0.5F, 0.5F});
    return true;
}

Ref<ColorLayer> ColorLayer::create(Rgba color) {
    const Size area = Director::instance().winSize();
    return create(color, area.width, area.height);
}

Ref<ColorLayer> ColorLayer::create(Rgba color, float width, float height) {
    Ref<ColorLayer> layer = makeRef<ColorLayer>();
    layer->init();
    layer->setContentSize({width, height});
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return layer;
}

void ColorLayer::draw(RenderQueue& queue, const Transform& toWorld) {
    if (queue.renderer() == nullptr) {
        return;
    }
    const Rgb c = color();
    const Rgba colour{c.r, c.g, c.b, opacity()};
    if (fillsVisibleArea_) {
        const View* view = Director::instance().view();
        // This rectangle is already in design coordinates, so toWorld is not applied; without a
        // view the design area stands in.
        const Rect area = view != nullptr ? view->visibleDesignRect() : Rect{{0, 0}, Director::instance().winSize()};
        queue.drawQuad(
            nullptr, BlendFunc{},
            Quad{Vertex{area.minX(), area.minY(), 0, 1, colour}, Vertex{area.maxX(), area.minY(), 1, 1, colour},
                 Vertex{area.minX(), area.maxY(), 0, 0, colour}, Vertex{area.maxX(), area.maxY(), 1, 0, colour}});
        return;
    }
    queue.drawQuad(nullptr, BlendFunc{}, makeQuad(toWorld, contentSize(), Rect{{0, 0}, {1, 1}}, colour));
}

Scene::Scene() {
    Node::setContentSize(Director::instance().winSize());
}

Ref<Scene> Scene::create() {
    return makeRef<Scene>();
}

}  // namespace engine
