#pragma once
// The drawing-buffer size of a canvas that fills its box in the page, sharp at the device pixel ratio.

namespace web {

/// A canvas drawing buffer in device pixels.
struct CanvasPixels {
    int width = 1;
    int height = 1;
    bool operator==(const CanvasPixels&) const = default;
};

/// The device pixels covered by a box of `cssWidth` x `cssHeight` CSS pixels at `devicePixelRatio`, rounded to
/// the nearest pixel, at least 1 x 1 (a collapsed page still has a drawable). A ratio that is not positive
/// counts as 1.
CanvasPixels canvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio);

}  // namespace web
