// Frame animation: swaps a sprite's picture through a list, one picture per `delayPerFrame` seconds.

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/sprite.h"

namespace engine {

Ref<Animate> Animate::create(const Animation& animation) {
    return makeRef<Animate>(animation);
}

Animate::Animate(Animation animation)
    : IntervalAction(static_cast<float>(animation.frames.size()) * animation.delayPerFrame),
      animation_(std::move(animation)) {}

Ref<Action> Animate::clone() const {
    Ref<Animate> c = makeRef<Animate>(animation_);
    c->setTag(tag());
    return c;
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    shown_ = -1;
    original_.reset();
    if (textures_.empty()) {
        for (const std::string& f : animation_.frames) {
            textures_.push_back(TextureCache::instance().get(f));
        }
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        original_ = sprite->texture();
    }
}

void Animate::update(float t) {
    updateTime(static_cast<double>(t) * static_cast<double>(duration()));
}

void Animate::updateTime(double seconds) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite == nullptr || textures_.empty()) {
        return;
    }
    const int last = static_cast<int>(textures_.size()) - 1;
    int index = last;
    if (animation_.delayPerFrame > 0.0F) {
        index = static_cast<int>(std::floor((seconds + 1e-6) / static_cast<double>(animation_.delayPerFrame)));
        index = std::clamp(index, 0, last);
    }
    if (index != shown_) {
        shown_ = index;
        const Ref<Texture>& tex = textures_[static_cast<std::size_t>(index)];
        sprite->setTexture(tex, Rect{{0, 0}, tex->size()});
    }
}

void Animate::stop() {
    if (animation_.restoreOriginalFrame && original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
            sprite->setTexture(original_, Rect{{0, 0}, original_->size()});
        }
    }
    original_.reset();
    // A finished animation keeps none of its pictures: the sprite holds the one it shows, and the cache may
    // let the others go (started again, the animation takes them from the cache anew).
    textures_.clear();
    IntervalAction::stop();
}

}  // namespace engine
