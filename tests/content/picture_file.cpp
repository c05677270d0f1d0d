/*
 * Copies the pixels stb_image decodes into a Picture that owns them, or returns the failure as
 * text.
 */
#include "picture_file.h"

#include <stb/stb_image.h>

#include <memory>

namespace content {

Picture loadPicture(const std::string& path) {
    Picture picture;
    int channels = 0;
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        // ok() tests only this text, so a failure must not leave it empty.
        picture.error = reason != nullptr ? reason : "cannot decode";
        return picture;
    }
    // Four channels were requested, so 2 x 3 pixels give 24 bytes.
    const auto bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    picture.rgba.assign(pixels.get(), pixels.get() + bytes);
    return picture;
}

}  // namespace content
