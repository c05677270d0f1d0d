// Fuzzes the picture decoder the texture cache uses: any bytes either decode into a picture within the size
// limit whose pixels match its size, or are refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image_decode.h"
#include "engine/renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const auto image = engine::decodeImage(bytes, engine::Renderer::kFixedMaxTextureSide, error);
    if (!image) {
        if (error.empty()) {
            __builtin_trap();  // a refusal always says why
        }
        return 0;
    }
    const auto side = static_cast<std::size_t>(engine::Renderer::kFixedMaxTextureSide);
    if (image->width <= 0 || image->height <= 0 || static_cast<std::size_t>(image->width) > side ||
        static_cast<std::size_t>(image->height) > side ||
        image->rgba.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4U) {
        __builtin_trap();
    }
    return 0;
}
