// The recording screen's two layouts.

#include "screens/RecordingLayout.h"

#include <cstddef>

namespace recordinglayout {

namespace {

// Computes fixed rectangles and text centres for one orientation of the screen and returns them by
// value. layoutFor() places the header from the top edge down, then hands the tiles to grid() and
// the action buttons to row(); both turn a centre into a left edge and write through box() into
// the Layout. Nothing checks for overlap, so a changed size has to be added up by hand against its
// neighbours.
engine::Rect box(float left, float bottom, float width, float height) {
    return engine::Rect{{left, bottom}, {width, height}};
}

/// Buttons of the given widths in one row centred on `centreX`, `gap` apart, bottom at `bottom`.
template <std::size_t N>
void row(Layout& l, const std::array<Button, N>& which, const std::array<float, N>& widths, float centreX, float bottom,
         float gap) {
    float total = gap * static_cast<float>(N - 1);
    for (const float w : widths) {
        total += w;
    }
    float x = centreX - total * 0.5F;
    for (std::size_t i = 0; i < N; ++i) {
        l.buttons.at(which[i]) = box(x, bottom, widths[i], kMinTarget);
        x += widths[i] + gap;
    }
}

/// Tiles in `columns` columns from the top row down, each `w` x `h`, `gap` apart, centred on `centreX`, the top
/// row's top at `top`.
void grid(Layout& l, int columns, float w, float h, float gap, float centreX, float top) {
    // Five columns of 180 with gaps of 10 span 940, so around 512 the first tile starts at 42.
    const float left = centreX - (static_cast<float>(columns) * w + static_cast<float>(columns - 1) * gap) * 0.5F;
    for (int i = 0; i < kTilesPerPage; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        l.tiles.at(static_cast<std::size_t>(i)) =
            box(left + static_cast<float>(c) * (w + gap), top - h - static_cast<float>(r) * (h + gap), w, h);
    }
}

}  // namespace

Layout layoutFor(bool landscape) {
    Layout l;
    const float width = landscape ? 1024.0F : 768.0F;
    const float height = landscape ? 768.0F : 1024.0F;
    const float top = height - 8.0F - kMinTarget;
    l.buttons.at(Back) = box(10.0F, top, 150.0F, kMinTarget);
    l.buttons.at(Previous) = box(170.0F, top, kMinTarget, kMinTarget);
    if (landscape) {
        l.buttons.at(Next) = box(width - 300.0F, top, kMinTarget, kMinTarget);
        // The title sits midway between the end of Previous at 280 and the start of Next at 724.
        l.title = {(280.0F + width - 300.0F) * 0.5F, top + kMinTarget * 0.5F};
        l.count = {width - 95.0F, top + kMinTarget * 0.5F};
        // Three rows have their bottoms at 520, 390 and 260, just above the message, which reaches
        // up to 250.
        grid(l, 5, 180.0F, 120.0F, 10.0F, width * 0.5F, top - 10.0F);
        l.message = {width * 0.5F, 195.0F};
        l.messageHeight = 110.0F;
        // Widths of 960 and seven gaps of 8 make 1016 of the 1024 units, so no button can grow by
        // more than 8.
        row<8>(l, {Record, Hear, Keep, Remove, Switch, RemoveAll, Export, Import},
               {120.0F, 110.0F, 110.0F, 120.0F, 150.0F, 130.0F, 110.0F, 110.0F}, width * 0.5F, 20.0F, 8.0F);
    } else {
        l.buttons.at(Next) = box(290.0F, top, kMinTarget, kMinTarget);
        l.count = {(400.0F + width) * 0.5F, top + kMinTarget * 0.5F};
        l.title = {width * 0.5F, top - 25.0F};
        // Thirteen tiles need five rows here; the lowest starts at 288, above the message's upper
        // edge at 284.
        grid(l, 3, 235.0F, kMinTarget, 6.0F, width * 0.5F, top - 44.0F);
        l.message = {width * 0.5F, 264.0F};
        l.messageHeight = 40.0F;
        row<4>(l, {Record, Hear, Keep, Remove}, {190.0F, 170.0F, 170.0F, 170.0F}, width * 0.5F, 130.0F, 12.0F);
        row<4>(l, {Switch, RemoveAll, Export, Import}, {190.0F, 170.0F, 170.0F, 170.0F}, width * 0.5F, 10.0F, 12.0F);
    }
    l.messageWidth = width - 40.0F;
    return l;
}

}  // namespace recordinglayout
