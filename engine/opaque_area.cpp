// Finding a box of opaque pixels around a picture's middle.

#include "engine/opaque_area.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

/// The opaque run of one row through column `cx`: [left, right) in pixels, empty when (cx, y) is not opaque.
struct Run {
    int left = 0;
    int right = 0;
};

Run runThrough(const std::uint8_t* row, int width, int cx) {
    const auto opaque = [row](int x) { return row[static_cast<std::size_t>(x) * 4U + 3U] == 255; };
    if (!opaque(cx)) {
        return {};
    }
    int left = cx;
    while (left > 0 && opaque(left - 1)) {
        --left;
    }
    int right = cx + 1;
    while (right < width && opaque(right)) {
        ++right;
    }
    return {left, right};
}

}  // namespace

PixelBox findOpaqueArea(const std::uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width < kOpaqueAreaMinSide || height < kOpaqueAreaMinSide) {
        return {};
    }
    const int cx = width / 2;
    const int cy = height / 2;
    const std::size_t stride = static_cast<std::size_t>(width) * 4U;
    std::vector<Run> runs(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        runs[static_cast<std::size_t>(y)] = runThrough(rgba + static_cast<std::size_t>(y) * stride, width, cx);
    }
    const auto at = [&runs](int y) { return runs[static_cast<std::size_t>(y)]; };
    if (at(cy).right <= at(cy).left) {
        return {};
    }
    // Grow one row at a time towards the side that keeps the box wider; keep the largest box seen.
    int top = cy;
    int bottom = cy + 1;
    int left = at(cy).left;
    int right = at(cy).right;
    PixelBox best{left, top, right - left, bottom - top};
    while (true) {
        const auto widthWith = [&](int y) { return std::min(right, at(y).right) - std::max(left, at(y).left); };
        const int up = top > 0 ? widthWith(top - 1) : 0;
        const int down = bottom < height ? widthWith(bottom) : 0;
        if (up <= 0 && down <= 0) {
            break;
        }
        const int y = up >= down ? --top : bottom++;
        left = std::max(left, at(y).left);
        right = std::min(right, at(y).right);
        if (static_cast<long>(right - left) * (bottom - top) > static_cast<long>(best.width) * best.height) {
            best = PixelBox{left, top, right - left, bottom - top};
        }
    }
    // Filtering reads the neighbours of a pixel at the box's edge: keep one pixel in from every side.
    best = PixelBox{best.x + 1, best.y + 1, best.width - 2, best.height - 2};
    return best.empty() ? PixelBox{} : best;
}

}  // namespace engine
