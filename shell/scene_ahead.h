#pragma once
// A screen built during the wait before it is shown, so that the change only swaps it in: the title builds the
// level map in its last two seconds, while nothing on it moves.

#include "engine/layer.h"
#include "engine/ref.h"
#include "shell/screen_shape.h"

namespace routes {

/// One screen built ahead by a route, for the window shape in force. A route fits the adaptation to the window
/// before it builds, which would re-fit the screen still showing, so nothing is built ahead while the window
/// asks for another shape; and the screen built ahead is used only while the window keeps the shape it was
/// built for. Otherwise the change builds the screen as it always did.
class SceneAhead {
public:
    using Route = engine::Ref<engine::Scene> (*)();
    explicit SceneAhead(Route route) : route_(route) {}

    /// Builds the screen now, unless the window has turned or been resized into another shape.
    void build();
    /// The screen built ahead when the window still has its shape, otherwise one built now by the route. Either
    /// way nothing is kept after.
    [[nodiscard]] engine::Ref<engine::Scene> take();
    /// True while a screen built ahead waits to be taken.
    [[nodiscard]] bool isBuilt() const { return static_cast<bool>(built_); }

private:
    Route route_;
    engine::Ref<engine::Scene> built_;
    screenshape::ScreenShape shape_;  // the adaptation built_ was made for
};

}  // namespace routes
