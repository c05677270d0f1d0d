// The adaptation of the screens to the window's shape, and its renewal when the window turns or is resized.
#include "shell/screen_shape.h"

#include "engine/director.h"
#include "engine/view.h"
#include "shell/settings.h"

namespace screenshape {

namespace {

/// A window narrower than 3:4 (short side over long side) is phone-shaped.
constexpr float kPhoneRatio = 0.75F;
/// The long and short sides of either design resolution, in design units.
constexpr float kDesignLongSide = 1024.0F;
constexpr float kDesignShortSide = 768.0F;

/// The running scene's screen that can be rebuilt for a new shape, or null.
const Reshapeable* runningReshapeable() {
    const engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const auto& child : scene->children()) {
        if (const auto* screen = dynamic_cast<const Reshapeable*>(child.get())) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace

ScreenShape shapeFor(engine::Size pixels) {
    ScreenShape shape;
    float ratio = 0.0F;
    if (pixels.width > pixels.height) {
        ratio = pixels.height / pixels.width;
        shape.design = {kDesignLongSide, kDesignShortSide};
    } else {  // portrait, square windows included
        ratio = pixels.height > 0.0F ? pixels.width / pixels.height : 1.0F;
        shape.design = {kDesignShortSide, kDesignLongSide};
    }
    if (ratio < kPhoneRatio) {
        shape.phone = true;
        shape.scale = ratio / kPhoneRatio;
        shape.posChange = (kDesignLongSide - kDesignLongSide * shape.scale) * 0.5F;
    }
    return shape;
}

void apply(const ScreenShape& shape) {
    isPhone = shape.phone;
    phoneScale = shape.scale;
    phonePosChange = shape.posChange;
    if (engine::View* view = engine::Director::instance().view()) {
        view->setDesignResolutionSize(shape.design.width, shape.design.height, engine::ResolutionPolicy::ExactFit);
    }
}

void applyForWindow() {
    if (const engine::View* view = engine::Director::instance().view()) {
        apply(shapeFor(view->frameSize()));
    }
}

ScreenShape current() {
    ScreenShape shape;
    if (const engine::View* view = engine::Director::instance().view()) {
        shape.design = view->designResolutionSize();
    }
    shape.phone = isPhone;
    shape.scale = phoneScale;
    shape.posChange = phonePosChange;
    return shape;
}

void followWindow(engine::Size pixels) {
    const ScreenShape wanted = shapeFor(pixels);
    if (wanted == current()) {
        return;  // the running screen is fitted; the screens that follow are built as they are now
    }
    const Reshapeable* screen = runningReshapeable();
    if (screen == nullptr || !screen->canRebuildForNewShape()) {
        return;  // the next screen's route applies the new shape
    }
    apply(wanted);
    engine::Director::instance().replaceScene(screen->rebuildForNewShape());
}

void followWindow() {
    if (const engine::View* view = engine::Director::instance().view()) {
        followWindow(view->frameSize());
    }
}

}  // namespace screenshape
