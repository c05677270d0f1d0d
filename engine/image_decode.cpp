// Decodes pictures with stb_image (compiled in stb_image_impl.cpp); everything else sees decodeImage().

#include "engine/image_decode.h"

#include <climits>
#include <cstring>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

std::optional<DecodedImage> decodeImage(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = bytes.empty() ? "empty file" : "file too large";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) == 0) {
        const char* reason = stbi_failure_reason();
        error = reason != nullptr ? reason : "not a PNG or JPEG picture";
        return std::nullopt;
    }
    if (w > maxSide || h > maxSide) {
        error = std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " + std::to_string(maxSide) +
                " a side the renderer can hold";
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        error = reason != nullptr ? reason : "unknown decoder error";
        return std::nullopt;
    }
    DecodedImage img;
    img.width = w;
    img.height = h;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U;
    img.rgba.assign(pixels, pixels + n);
    stbi_image_free(pixels);
    return img;
}

}  // namespace engine
