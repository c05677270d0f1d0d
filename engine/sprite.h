#pragma once
// A picture drawn at its size in design units, found by bare file name under the asset root.

#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

/// A textured quad. Its content size is the picture's pixel size times its units per pixel (read from the file
/// even with no renderer);
/// a missing or undecodable picture logs one line and shows the engine's placeholder.
class Sprite : public Node {
public:
    static Ref<Sprite> create(const std::string& fileName);
    /// A sprite showing a sub-rectangle (in texture pixels, origin top left) of a texture (label letters).
    static Ref<Sprite> createWithTexture(const Ref<Texture>& texture, const Rect& pixelRect);

    [[nodiscard]] std::string_view kind() const override { return "Sprite"; }
    [[nodiscard]] std::string fileName() const override;

    /// Swaps the picture; the content size follows the new picture's size. `pixelRect` is in texture pixels.
    void setTexture(const std::string& fileName);
    void setTexture(const Ref<Texture>& texture, const Rect& pixelRect);
    [[nodiscard]] const Ref<Texture>& texture() const { return texture_; }
    [[nodiscard]] const Rect& textureRect() const { return textureRect_; }
    void setBlendFunc(BlendFunc f) { blend_ = f; }
    [[nodiscard]] BlendFunc blendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const Transform& toWorld) override;

    Sprite() = default;  // use create(); public for makeRef

private:
    Ref<Texture> texture_;
    Rect textureRect_;
    BlendFunc blend_;
};

}  // namespace engine
