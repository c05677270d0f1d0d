#pragma once
// The part of a picture that hides whatever is drawn under it: a box of wholly opaque pixels, found once when
// the picture is decoded, so the renderer can leave out what it covers.

#include <cstdint>

namespace engine {

/// A box of a picture's pixels: origin at the top left, x to the right, y down, sizes in pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox&) const = default;
};

/// A large box around the picture's middle whose pixels all have alpha 255, shrunk by one pixel on every side so
/// that filtering at its edges reads only opaque pixels; empty when the middle is not opaque or the picture is
/// smaller than kMinSide a side. Found by growing rows outwards from the middle row: a good box, not always the
/// largest. `rgba` holds width x height RGBA8 pixels, rows top to bottom.
PixelBox findOpaqueArea(const std::uint8_t* rgba, int width, int height);

/// Pictures smaller than this a side are not worth looking at: what they hide is small.
inline constexpr int kOpaqueAreaMinSide = 32;

}  // namespace engine
