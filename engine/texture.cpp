// Textures in memory and the cache that loads each picture file once (placeholder on failure).

#include "engine/texture.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/image_decode.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

namespace {

/// A magenta and white chequer, fully opaque, so a missing picture is plainly visible and still hit-testable.
Ref<Texture> makePlaceholder(const std::string& name) {
    constexpr int n = TextureCache::kPlaceholderSize;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            p[0] = 255;
            p[1] = dark ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return makeRef<Texture>(name, n, n, std::move(px), true);
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba, bool placeholder)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), placeholder_(placeholder) {
    pixels_.resize(static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0)) * 4U);
}

Texture::~Texture() {
    if (rendererHandle != 0) {
        if (Renderer* r = Director::instance().renderer()) {
            r->releaseTexture(*this);
        }
    }
}

std::uint8_t Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4U +
                   3U];
}

void Texture::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U, 0);
    const int rows = std::min(height, height_);
    const auto rowBytes = static_cast<std::size_t>(std::min(width, width_)) * 4U;
    for (int y = 0; y < rows; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width_ * 4U), rowBytes,
                    grown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width * 4U));
    }
    pixels_ = std::move(grown);
    width_ = width;
    height_ = height;
    markDirty();
}

TextureCache& TextureCache::instance() {
    // Never destroyed: textures may outlive static destruction order.
    static auto* cache = new TextureCache();  // NOLINT(cppcoreguidelines-owning-memory): deliberately leaked
    return *cache;
}

Ref<Texture> TextureCache::get(const std::string& fileName) {
    if (const auto it = textures_.find(fileName); it != textures_.end()) {
        return it->second;
    }
    Ref<Texture> texture;
    if (!assetPath(fileName)) {
        log(LogPriority::Error, "engine",
            "picture \"" + fileName + "\" is not a bare file name; showing a placeholder");
        texture = makePlaceholder(fileName);
    } else if (auto bytes = readAsset(fileName); !bytes) {
        log(LogPriority::Error, "engine",
            "picture \"" + fileName + "\" " + whyUnreadable(fileName) + "; showing a placeholder");
        texture = makePlaceholder(fileName);
    } else {
        std::string error;
        const Renderer* renderer = Director::instance().renderer();
        const int maxSide = renderer != nullptr ? renderer->maxTextureSide() : Renderer::kFixedMaxTextureSide;
        if (auto img = decodeImage(*bytes, maxSide, error)) {
            texture = makeRef<Texture>(fileName, img->width, img->height, std::move(img->rgba), false);
        } else {
            log(LogPriority::Error, "engine",
                "picture \"" + fileName + "\" cannot be decoded (" + error + "); showing a placeholder");
            texture = makePlaceholder(fileName);
        }
    }
    textures_.emplace(fileName, texture);
    return texture;
}

void TextureCache::purgeUnused() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second->referenceCount() == 1; });
}

void TextureCache::clear() {
    textures_.clear();
}

}  // namespace engine
