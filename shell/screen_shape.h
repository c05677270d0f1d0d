#pragma once
// The screens' adaptation to the window: the design resolution (landscape or portrait) and the phone values
// (isPhone, phoneScale, phonePosChange), worked out from the window's pixel size in one place for the start of
// the game, every screen built after a change of window shape, and the tests.

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace screenshape {

/// The adaptation for one window: which design area, and how much a phone-shaped window's screens shrink their
/// long axis (scale) and move their edge elements outwards (posChange, design units).
struct ScreenShape {
    engine::Size design{1024.0F, 768.0F};
    bool phone = false;
    float scale = 1.0F;
    float posChange = 0.0F;
    bool operator==(const ScreenShape&) const = default;
};

/// The adaptation for a window of `pixels`: wider than tall is landscape (1024 x 768), otherwise portrait
/// (768 x 1024, a square included); a short-to-long ratio under 3:4 is a phone, whose screens scale their long
/// axis by ratio / 0.75 and move edge elements by half the design length that frees.
[[nodiscard]] ScreenShape shapeFor(engine::Size pixels);

/// Writes `shape` into the settings (isPhone, phoneScale, phonePosChange) and sets the view's design
/// resolution with the exact fit onto the window as it is now.
void apply(const ScreenShape& shape);

/// Works out the adaptation for the running view's window and applies it (nothing without a view). Called at
/// start-up and before every screen is built, so each screen is built for the window it is shown in.
void applyForWindow();

/// The adaptation in force: the view's design resolution and the phone settings.
[[nodiscard]] ScreenShape current();

/// A screen that can be built again at once for a new window shape, keeping the child's place.
class Reshapeable {
public:
    Reshapeable() = default;
    virtual ~Reshapeable() = default;
    Reshapeable(const Reshapeable&) = delete;
    Reshapeable& operator=(const Reshapeable&) = delete;
    Reshapeable(Reshapeable&&) = delete;
    Reshapeable& operator=(Reshapeable&&) = delete;

    /// Whether building the screen again now loses nothing the child did.
    [[nodiscard]] virtual bool canRebuildForNewShape() const = 0;
    /// A new scene of this screen, built for the adaptation now in force (already applied by the caller).
    [[nodiscard]] virtual engine::Ref<engine::Scene> rebuildForNewShape() const = 0;
};

/// Follows the window: when its shape asks for another adaptation and the running screen can be rebuilt, the
/// adaptation is applied and the rebuilt screen replaces the running one. Otherwise the running screen stays
/// (fitted into the window without stretching) and the next screen is built for the new shape.
void followWindow(engine::Size pixels);
/// followWindow() for the running view's window as it is now (nothing without a view).
void followWindow();

}  // namespace screenshape
