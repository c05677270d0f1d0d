#include "desktop/screenshot.h"

#include <GLES2/gl2.h>

// The PNG writer itself is compiled in stb_image_write_impl.cpp.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desktop {

Picture readFramebuffer(int width, int height) {
    Picture picture;
    picture.width = std::max(0, width);
    picture.height = std::max(0, height);
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(picture.height));
    if (bottomUp.empty()) {
        return picture;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows start at the bottom; pictures start at the top.
    picture.rgba.resize(bottomUp.size());
    for (int row = 0; row < picture.height; ++row) {
        const std::size_t from = static_cast<std::size_t>(picture.height - 1 - row) * stride;
        std::memcpy(picture.rgba.data() + static_cast<std::size_t>(row) * stride, bottomUp.data() + from, stride);
    }
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = 255;
    }
    return picture;
}

bool writePng(const std::string& file, const Picture& picture, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
        error = "empty picture, nothing written to " + file;
        return false;
    }
    // Encode in memory, then write and close the file checking each step: a full disk or a device that takes
    // nothing must fail the screenshot, not leave an empty file behind a report of success.
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(),
                               picture.width * 4) == 0) {
        error = "cannot encode the picture for " + file;
        return false;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");  // NOLINT(cppcoreguidelines-owning-memory): closed below
    if (out == nullptr) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;  // NOLINT(cppcoreguidelines-owning-memory)
    if (!written || !closed) {
        error = "cannot write " + file + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

}  // namespace desktop
