#pragma once
// Layers, full-window colour layers and scenes: nodes positioned by their bottom-left corner that scale and
// rotate about their centre.

#include "engine/node.h"

namespace engine {

/// A plain container the size of the design area. Positioned by its bottom-left corner; scales and rotates
/// about its anchor (its centre by default), so a full-screen layer scaled 0.75 in x shrinks towards the middle.
class Layer : public Node {
public:
    static Ref<Layer> create();
    [[nodiscard]] std::string_view kind() const override { return "Layer"; }
    /// Base set-up for game layers: sizes the layer to the design area. Returns false on failure.
    virtual bool init();

    Layer();  // use create(); public for makeRef

protected:
    [[nodiscard]] bool positionedByCorner() const override { return true; }
};

/// A solid colour rectangle, by default covering the whole design area at origin (0, 0).
class ColorLayer : public Layer {
public:
    static Ref<ColorLayer> create(Rgba color);
    static Ref<ColorLayer> create(Rgba color, float width, float height);
    [[nodiscard]] std::string_view kind() const override { return "ColorLayer"; }
    void draw(RenderQueue& queue, const Transform& toWorld) override;
    /// Drawn over the whole part of the design plane that the window shows, whatever the layer's own size and
    /// transform: a backdrop or a dimmer then also covers the bands of a window turned after its screen was
    /// built. In the window a screen was built for, that is the design area.
    void setFillsVisibleArea(bool fills) { fillsVisibleArea_ = fills; }

    ColorLayer() = default;  // use create(); public for makeRef

private:
    bool fillsVisibleArea_ = false;
};

/// The root of a screen: the design area, origin (0, 0). The director runs one scene at a time.
class Scene : public Node {
public:
    static Ref<Scene> create();
    [[nodiscard]] std::string_view kind() const override { return "Scene"; }

    Scene();  // use create(); public for makeRef

protected:
    [[nodiscard]] bool positionedByCorner() const override { return true; }
};

}  // namespace engine
