// Sprites: a picture from the texture cache drawn as one quad at its size in design units.

#include "engine/sprite.h"

#include "engine/renderer.h"

namespace engine {

// A sprite pairs a texture with a rectangle of its pixels, and draw() turns the two into one quad
// for the render queue. Setting a picture by name fetches it from the cache and passes its full
// rectangle to the other setTexture(), the one place where texture, rectangle and content size
// change together.
Ref<Sprite> Sprite::create(const std::string& fileName) {
    Ref<Sprite> sprite = makeRef<Sprite>();
    sprite->setTexture(fileName);
    return sprite;
}

Ref<Sprite> Sprite::createWithTexture(const Ref<Texture>& texture, const Rect& pixelRect) {
    Ref<Sprite> sprite = makeRef<Sprite>();
    sprite->setTexture(texture, pixelRect);
    return sprite;
}

std::string Sprite::fileName() const {
    return texture_ ? texture_->name() : std::string();
}

void Sprite::setTexture(const std::string& fileName) {
    Ref<Texture> texture = TextureCache::instance().get(fileName);
    // No null check is needed, as the cache answers a failed load with a placeholder.
    const Rect full{{0, 0}, texture->size()};
    setTexture(texture, full);
}

void Sprite::setTexture(const Ref<Texture>& texture, const Rect& pixelRect) {
    texture_ = texture;
    textureRect_ = pixelRect;
    // A rectangle of 200 x 100 pixels at 0.5 units per pixel gives a content size of 100 x 50.
    const float units = texture ? texture->unitsPerPixel() : 1.0F;
    setContentSize({pixelRect.size.width * units, pixelRect.size.height * units});
}

void Sprite::draw(RenderQueue& queue, const Transform& toWorld) {
    if (queue.renderer() == nullptr || !texture_) {
        return;
    }
    const auto w = static_cast<float>(texture_->width());
    const auto h = static_cast<float>(texture_->height());
    Rect uv{{0, 0}, {1, 1}};
    // An empty texture would divide by zero, so it keeps the full range. Otherwise a 64 x 32
    // rectangle at (32, 16) in a 128 x 64 texture starts at (0.25, 0.25) and is 0.5 wide and high.
    if (w > 0 && h > 0) {
        uv = Rect{{textureRect_.minX() / w, textureRect_.minY() / h},
                  {textureRect_.size.width / w, textureRect_.size.height / h}};
    }
    const Rgb c = color();
    queue.drawQuad(texture_.get(), blend_, makeQuad(toWorld, contentSize(), uv, {c.r, c.g, c.b, opacity()}));
}

}  // namespace engine
