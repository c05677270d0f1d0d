#pragma once
// The navigation screens' tests use the shared scene test harness under the name they know it by.

#include "tests/support/scene_test.h"

namespace screentest {

using namespace scenetest;  // NOLINT(google-build-using-namespace): this namespace only renames the harness
using ScreenTest = scenetest::SceneTest;

}  // namespace screentest
