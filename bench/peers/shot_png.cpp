// The peers' --shot: the back buffer read with glReadPixels, flipped to rows top to bottom, written as PNG.

#include "bench/peers/shot_png.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "bench/peers/sprite_workload.h"

namespace spritebench {

bool saveFramebufferPng(const std::string& file) {
    const auto rowBytes = static_cast<std::size_t>(kWidth) * 4U;
    std::vector<std::uint8_t> gl(rowBytes * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
    std::vector<std::uint8_t> rows(gl.size());
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(gl.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(kHeight - 1 - y) * rowBytes),
                    rowBytes, rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
    }
    return stbi_write_png(file.c_str(), kWidth, kHeight, 4, rows.data(), static_cast<int>(rowBytes)) != 0;
}

}  // namespace spritebench
