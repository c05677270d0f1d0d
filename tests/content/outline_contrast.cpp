/*
 * Checks whether a picture's edge stands out from the surface it is drawn on. measureOutline finds
 * the edge pixels by alpha, looks around each for the solid picture colour that contrasts best
 * with the surface there, and records the worst of these results and how many miss the required
 * ratio. Colours stay as 0 to 255 channel values until relativeLuminance turns them into linear
 * light through a table.
 */
#include "outline_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace content {

namespace {

// The sRGB curve: channel 10 (0.039) falls on the straight part, 11 (0.043) on the power part.
double exactLinear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// sRGB to linear light, from a table in sixteenths of a channel step (blends give fractional channels).
double linear(double channel) {
    constexpr int kSteps = 16;
    // Filled once, on the first call: 4081 entries, the last for channel 255. The clamp below
    // keeps the index inside it.
    static const std::vector<double> table = [] {
        std::vector<double> t(255 * kSteps + 1);
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = exactLinear(static_cast<double>(i) / kSteps);
        }
        return t;
    }();
    const double clamped = std::clamp(channel, 0.0, 255.0);
    return table[static_cast<std::size_t>(std::lround(clamped * kSteps))];
}

// Four bytes per pixel, row by row: in a picture 10 wide, (3, 2) starts at byte 92. The caller
// must have checked the position.
Colour pixel(const Picture& p, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {static_cast<double>(p.rgba[i]), static_cast<double>(p.rgba[i + 1]), static_cast<double>(p.rgba[i + 2])};
}

bool inside(const Picture& p, int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height;
}

// Half opaque decides where the shape ends; nearly opaque decides which pixels may lend their
// colour, leaving out the soft rim.
constexpr unsigned char kHalfOpaque = 128;
constexpr unsigned char kOpaque = 250;

bool onOutline(const Picture& p, int x, int y) {
    if (p.alpha(x, y) < kHalfOpaque) {
        return false;
    }
    constexpr std::array<std::array<int, 2>, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    return std::ranges::any_of(kSteps, [&p, x, y](const std::array<int, 2>& step) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        // Beyond the picture counts as transparent, so art touching the border has an edge there.
        // inside() must be tested first.
        return !inside(p, nx, ny) || p.alpha(nx, ny) < kHalfOpaque;
    });
}

}  // namespace

double relativeLuminance(Colour c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Runs from 1 for equal luminance to 21 for black on white, in either order.
double contrastRatio(Colour a, Colour b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Mixes channel values, not linear light: white at 0.5 over black gives 127.5.
Colour blend(Colour front, Colour back, double opacity) {
    return {opacity * front.r + (1.0 - opacity) * back.r, opacity * front.g + (1.0 - opacity) * back.g,
            opacity * front.b + (1.0 - opacity) * back.b};
}

OutlineContrast measureOutline(const Picture& picture, const Surface& surface, double opacity, double required,
                               int reach) {
    OutlineContrast result;
    result.worst = std::numeric_limits<double>::infinity();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!onOutline(picture, x, y)) {
                continue;
            }
            const Colour around = surface(x, y);
            // 1 is the lowest ratio, kept when no solid pixel lies within reach.
            double best = 1.0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int qx = x + dx;
                    const int qy = y + dy;
                    // A round neighbourhood: with reach 2, (1, 1) is in (2 <= 4) but (2, 1) is out
                    // (5 > 4).
                    if (dx * dx + dy * dy > reach * reach || !inside(picture, qx, qy) ||
                        picture.alpha(qx, qy) < kOpaque) {
                        continue;
                    }
                    const double shownOpacity = opacity * picture.alpha(qx, qy) / 255.0;
                    // Blended over the surface behind that pixel, but compared with the surface at
                    // the edge pixel.
                    const Colour shown = blend(pixel(picture, qx, qy), surface(qx, qy), shownOpacity);
                    best = std::max(best, contrastRatio(shown, around));
                    if (best >= required) {
                        break;  // this edge pixel reads; the rest of its neighbourhood cannot change that
                    }
                }
                if (best >= required) {
                    break;
                }
            }
            ++result.outlinePixels;
            // Exact only below `required`: the search stops at the first passing colour, so a
            // higher value may understate the contrast.
            result.worst = std::min(result.worst, best);
            if (best < required) {
                ++result.below;
            }
        }
    }
    // Without edge pixels `worst` would stay infinite; 0 keeps an empty picture from looking
    // perfect.
    if (result.outlinePixels == 0) {
        result.worst = 0.0;
    }
    return result;
}

}  // namespace content
