#pragma once
// Reading back the frame just drawn and saving it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

/// An RGBA8 picture, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// The current GL framebuffer (the frame drawn, before it is presented), rows flipped to run top to bottom
/// and alpha set to opaque (the window shows no transparency).
Picture readFramebuffer(int width, int height);

/// Writes the picture as PNG; false with `error` filled when the file cannot be written.
bool writePng(const std::string& file, const Picture& picture, std::string& error);

}  // namespace desktop
