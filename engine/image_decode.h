#pragma once
// Decoding PNG and JPEG bytes into RGBA8 pixels (the decoding libraries stay behind this function).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: RGBA8, rows top to bottom, straight alpha.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Decodes a whole file held in memory; on failure returns nullopt and sets `error` to the decoder's reason.
/// The size is read from the header first: a picture wider or taller than `maxSide` pixels is refused before
/// any pixel is decoded.
std::optional<DecodedImage> decodeImage(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& error);

/// A picture's size in pixels, read from its header.
struct ImageSize {
    int width = 0;
    int height = 0;
};

/// The size of a PNG or JPEG picture read from its header alone, without decoding a pixel: given only when the
/// header reads, the size is within `maxSide` and the file ends as a whole picture does (PNG's closing chunk,
/// JPEG's end marker). Otherwise nullopt, and decodeImage says what is wrong.
std::optional<ImageSize> readImageSize(const std::vector<std::uint8_t>& bytes, int maxSide);

}  // namespace engine
