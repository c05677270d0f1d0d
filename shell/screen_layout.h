#pragma once
// Orientation-dependent layout values and the phone scaling rule shared by every screen and game.

#include "engine/director.h"
#include "engine/node.h"
#include "engine/types.h"
#include "shell/settings.h"

namespace screenlayout {

/// True when the design area is wider than tall (1024 x 768); portrait is 768 x 1024.
inline bool isLandscape() {
    const engine::Size design = engine::Director::instance().winSize();
    return design.width > design.height;
}

/// The landscape value in landscape, the portrait value otherwise.
inline float pick(float landscape, float portrait) {
    return isLandscape() ? landscape : portrait;
}

/// The middle of the design area: (512, 384) in landscape, (384, 512) in portrait.
inline engine::Vec2 designCentre() {
    return {pick(512.0F, 384.0F), pick(384.0F, 512.0F)};
}

/// On a phone-shaped window, shrinks a screen's root layer along the long axis by phoneScale about its centre,
/// cancelling the exact-fit stretch.
inline void applyPhoneScale(engine::Node& rootLayer) {
    if (!isPhone) {
        return;
    }
    if (isLandscape()) {
        rootLayer.setScaleX(phoneScale);
    } else {
        rootLayer.setScaleY(phoneScale);
    }
}

}  // namespace screenlayout
