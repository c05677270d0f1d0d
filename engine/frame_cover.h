#pragma once
// Less fill under covers: rewrites a recorded frame so that what cannot show is not drawn.

#include <vector>

#include "engine/frame_record.h"

namespace engine {

/// Rewrites `frame` to draw the same pixels (within 8-bit rounding) with less fill:
/// - a quad wholly outside the visible area is left out;
/// - a black dimmer over the whole visible area (a solid, unrotated quad outside any clip) is folded into the
///   colours of everything drawn before it, and the clear colour, instead of being drawn over them;
/// - a quad whose visible part lies wholly under a later opaque quad (a solid quad at full opacity, or a picture's
///   opaque box) is left out, and a large unrotated one that it partly covers is cut to the bands around it.
/// Stencil quads of clips are never changed, and quads drawn inside a clip never count as covers.
/// Returns the pictures of the quads left out for lying outside the visible area (once each), so that a renderer
/// can upload them ahead of the frame that first shows them.
std::vector<const Texture*> coverFrame(FrameRecord& frame);

}  // namespace engine
