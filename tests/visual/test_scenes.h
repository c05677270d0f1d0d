#pragma once
// The scenes the visual tests draw, each laid out so chosen pixels have known colours. Design area 1024 x 768.

#include <functional>
#include <string>

#include "engine/layer.h"
#include "engine/ref.h"

namespace visual {

/// Background colour of every test scene except where a scene says otherwise.
inline constexpr engine::Rgba kBackground{30, 60, 90, 255};

/// A test scene and what it wants done before each frame (frame numbers from 1).
struct TestScene {
    engine::Ref<engine::Scene> scene;
    std::function<void(int frame)> beforeFrame;
};

/// Builds the named scene ("sprites", "clipping", "label", "batching", "texture-update"); a null scene for an
/// unknown name. Pictures come from the asset root: the fixtures written by the tests.
TestScene buildTestScene(const std::string& name);

}  // namespace visual
