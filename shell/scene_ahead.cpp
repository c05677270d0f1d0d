// Building a screen during the wait before it is shown.

#include "shell/scene_ahead.h"

#include <optional>
#include <utility>

#include "engine/director.h"
#include "engine/view.h"

namespace routes {

namespace {

/// The adaptation the running view's window asks for now; nullopt without a view.
std::optional<screenshape::ScreenShape> windowShape() {
    const engine::View* view = engine::Director::instance().view();
    if (view == nullptr) {
        return std::nullopt;
    }
    return screenshape::shapeFor(view->frameSize());
}

}  // namespace

void SceneAhead::build() {
    if (windowShape() != screenshape::current()) {
        return;  // building would re-fit the screen still showing; the change builds for the new shape
    }
    built_ = route_();
    shape_ = screenshape::current();
}

engine::Ref<engine::Scene> SceneAhead::take() {
    engine::Ref<engine::Scene> built = std::move(built_);
    built_.reset();
    if (built && windowShape() == shape_ && screenshape::current() == shape_) {
        return built;
    }
    return route_();
}

}  // namespace routes
