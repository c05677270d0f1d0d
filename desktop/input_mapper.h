#pragma once
// Turns SDL's window, mouse, touch and key events into the engine's touches, keys and life-cycle calls.

#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/view.h"

namespace desktop {

/// What the host loop must do after an event besides feeding the view.
/// What the host loop does about an event: nothing more, quit, a life-cycle change, follow the window's size, or
/// draw the next frame whole because the window's contents were lost (Exposed).
enum class HostAction : std::uint8_t { None, Quit, EnterBackground, EnterForeground, Resized, Exposed };

/// Maps SDL events onto a View, in window pixels with y down. The mouse is touch 0; each SDL finger gets its
/// own touch id from 1 up. Escape and the Android back key (SDL's AC Back) become KeyCode::Back. The wheel (and a
/// trackpad's two-finger swipe) and the arrow keys become scrolls. Minimise,
/// restore and SDL's background/foreground events become life-cycle actions, reported once per change.
class InputMapper {
public:
    /// `windowToPixels` scales SDL window coordinates to drawable pixels (1 without high-DPI).
    HostAction handle(const SDL_Event& event, engine::View& view, float windowToPixelsX, float windowToPixelsY,
                      int drawableWidth, int drawableHeight);

    [[nodiscard]] bool inBackground() const { return background_; }
    [[nodiscard]] std::size_t activeFingers() const { return fingers_.size(); }

private:
    HostAction goBackground();
    HostAction goForeground();
    int touchIdFor(SDL_FingerID finger);

    bool mouseDown_ = false;
    bool background_ = false;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> engine touch id
};

}  // namespace desktop
