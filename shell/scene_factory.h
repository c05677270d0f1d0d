#pragma once
// How every screen, popup and game is made: the layer is allocated, its construction runs, and only a layer
// whose construction succeeded is handed on.

#include <utility>

#include "engine/layer.h"
#include "engine/ref.h"

/// A new layer of type T after its construction (init()); null when construction fails.
template <class T, class... Args>
engine::Ref<T> createLayer(Args&&... args) {
    engine::Ref<T> layer = engine::makeRef<T>(std::forward<Args>(args)...);
    return layer->init() ? layer : nullptr;
}

/// A new scene holding one new layer of type T; the scene stays empty when the layer's construction fails.
template <class T, class... Args>
engine::Ref<engine::Scene> createSceneWith(Args&&... args) {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (engine::Ref<T> layer = createLayer<T>(std::forward<Args>(args)...)) {
        scene->addChild(layer);
    }
    return scene;
}
