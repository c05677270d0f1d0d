#pragma once
// The content pack's pictures and its list of picture scales, each read once for all the content tests.

#include <string>

#include "engine/picture_scales.h"
#include "picture_file.h"

namespace content {

/// The pack's picture `name`, decoded on first use and kept for the rest of the run.
const Picture& packPicture(const std::string& name);

/// The pack's list of pictures stored at a lower resolution than they are drawn at (a problem in it fails the
/// test that first reads it).
const engine::PictureScales& packPictureScales();

}  // namespace content
