#pragma once

#include <string>
#include <vector>

namespace content {

// A decoded picture as 8-bit RGBA rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::string error;  // empty when decoding succeeded

    bool ok() const { return error.empty(); }
    unsigned char alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                    3];
    }
};

// Decodes a PNG or JPEG with stb_image.
Picture loadPicture(const std::string& path);

}  // namespace content
