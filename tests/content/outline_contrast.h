#pragma once
// How well a picture's edge stands out from the surface it is drawn on, as the web's accessibility
// guidelines measure the contrast of non-text graphics.

#include <functional>

#include "picture_file.h"

namespace content {

/// A colour with channels 0 to 255 (fractions allowed, for blended colours).
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

/// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(Colour c);

/// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 for equal colours, 21 for black on white.
double contrastRatio(Colour a, Colour b);

/// `front` drawn at `opacity` (0 to 1) over `back`.
Colour blend(Colour front, Colour back, double opacity);

/// The colour under picture pixel (x, y) where the picture is drawn: the card, the scene, a backdrop.
using Surface = std::function<Colour(int x, int y)>;

/// A picture's contrast along its outline on a surface, the picture itself drawn at `opacity`.
struct OutlineContrast {
    double worst = 0.0;     ///< the lowest contrast at any outline pixel (the search stops at `required`)
    int outlinePixels = 0;  ///< pixels on the edge of the picture's shape
    int below = 0;          ///< outline pixels under the required ratio
};

/// Measures at every outline pixel (at least half opaque, with a 4-neighbour that is less) the best contrast
/// that a fully opaque picture pixel within `reach` pixels, as shown on the surface, has against the surface
/// at the outline pixel: the edge reads if a clear band of the picture stands out right along it.
OutlineContrast measureOutline(const Picture& picture, const Surface& surface, double opacity, double required,
                               int reach = 5);

}  // namespace content
