#pragma once
// The colours a backdrop colour layer is drawn in.

#include <array>

#include "engine/types.h"

namespace backdrop {

/// The nine backdrop colours of createColorLayer, picked by random % 9. The content tests read them too, to
/// check that every object picture stands out on a faded card over any of them.
inline constexpr std::array<engine::Rgb, 9> kPalette{{
    {255, 145, 188},
    {97, 196, 52},
    {196, 164, 226},
    {0, 186, 229},
    {247, 218, 116},
    {175, 139, 216},
    {0, 133, 193},
    {255, 69, 81},
    {246, 74, 151},
}};

}  // namespace backdrop
