#pragma once
// Decoded pictures shared by every sprite that shows them, and the cache that loads each file once.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

/// An RGBA8 picture in memory (rows top to bottom, straight alpha) plus the renderer's handle for it.
class Texture : public RefCounted {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba, bool placeholder);
    ~Texture() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// True when the file was missing or undecodable and this is the engine's placeholder.
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
    /// Alpha (0..255) at pixel (x, y), origin top left; 0 outside.
    [[nodiscard]] std::uint8_t alphaAt(int x, int y) const;
    /// Set when the picture's pixels changed (label atlases grow); the renderer re-uploads.
    void markDirty() { ++version_; }
    [[nodiscard]] std::uint64_t version() const { return version_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    void resize(int width, int height);

    /// Opaque slot for the renderer backend (e.g. a GL texture name); 0 means not uploaded.
    std::uint64_t rendererHandle = 0;
    std::uint64_t uploadedVersion = 0;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    bool placeholder_;
    std::uint64_t version_ = 1;
};

/// Loads pictures by bare file name from the asset root, once each. Size of the placeholder used for a missing
/// or undecodable picture: kPlaceholderSize x kPlaceholderSize pixels.
class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;
    static TextureCache& instance();

    /// The texture for `fileName`; logs one line naming the file and returns a placeholder on failure.
    Ref<Texture> get(const std::string& fileName);
    /// Drops textures that nothing but the cache uses (called when a scene is replaced).
    void purgeUnused();
    void clear();
    [[nodiscard]] std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Ref<Texture>> textures_;
};

}  // namespace engine
