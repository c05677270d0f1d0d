#include "web/canvas_fit.h"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

/// Larger than any canvas a browser allocates; keeps a nonsense size from overflowing an int.
constexpr double kMaxSide = 16384.0;

int devicePixels(double css, double ratio) {
    if (!std::isfinite(css) || css <= 0.0) {
        return 1;
    }
    return static_cast<int>(std::clamp(std::round(css * ratio), 1.0, kMaxSide));
}

}  // namespace

CanvasPixels canvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio) {
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    return {devicePixels(cssWidth, ratio), devicePixels(cssHeight, ratio)};
}

}  // namespace web
