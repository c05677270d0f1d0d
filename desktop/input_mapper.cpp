/*
 * Turns one SDL event at a time into calls on the view, or into an action handed back to the
 * caller. Pointer, wheel and key events go straight to the view and yield HostAction::None; quit,
 * window and life-cycle events leave the view alone and are answered by the returned action. State
 * kept between calls makes the stream consistent: whether the left button is down, which touch id
 * each finger holds, and whether the game is in the background.
 */
#include "desktop/input_mapper.h"

#include <algorithm>

namespace desktop {
namespace {

/// SDL_TOUCH_MOUSEID without its C cast: the device id SDL gives mouse events it makes up from fingers.
constexpr Uint32 kTouchMouseId = static_cast<Uint32>(-1);

}  // namespace

HostAction InputMapper::goBackground() {
    // One change can arrive as two events, a minimise and an app background event; the flag lets
    // only the first through.
    if (background_) {
        return HostAction::None;
    }
    background_ = true;
    return HostAction::EnterBackground;
}

HostAction InputMapper::goForeground() {
    // The flag starts false, so a restore with no minimise before it, as from a maximised window,
    // yields None.
    if (!background_) {
        return HostAction::None;
    }
    background_ = false;
    return HostAction::EnterForeground;
}

int InputMapper::touchIdFor(SDL_FingerID finger) {
    // A finger already known keeps its id, so a repeated press cannot give it a second one.
    if (auto it = fingers_.find(finger); it != fingers_.end()) {
        return it->second;
    }
    // The smallest id from 1 up that no finger holds; 0 is the mouse.
    int id = 1;
    // With ids 1 and 3 held, 1 is taken and 2 is returned. The map is finite, so the search ends.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_.emplace(finger, id);
    return id;
}

HostAction InputMapper::handle(const SDL_Event& event, engine::View& view, float windowToPixelsX, float windowToPixelsY,
                               int drawableWidth, int drawableHeight) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return HostAction::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return goBackground();
        case SDL_APP_DIDENTERFOREGROUND:
            return goForeground();
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return HostAction::Quit;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return goBackground();
                case SDL_WINDOWEVENT_RESTORED:
                    return goForeground();
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return HostAction::Resized;
                case SDL_WINDOWEVENT_EXPOSED:
                    return HostAction::Exposed;
                default:
                    return HostAction::None;
            }
        case SDL_MOUSEBUTTONDOWN:
            // Fingers also arrive as made-up mouse events; they are handled as fingers below.
            if (event.button.which != kTouchMouseId && event.button.button == SDL_BUTTON_LEFT) {
                // A second press without a release is dropped, so touch 0 never gets two downs in
                // a row.
                if (mouseDown_) {
                    return HostAction::None;
                }
                mouseDown_ = true;
                view.touchDown(0, static_cast<float>(event.button.x) * windowToPixelsX,
                               static_cast<float>(event.button.y) * windowToPixelsY);
            }
            return HostAction::None;
        case SDL_MOUSEMOTION:
            // Motion counts only as a drag: with the button up, hovering sends nothing to the
            // view.
            if (event.motion.which != kTouchMouseId && mouseDown_) {
                view.touchMove(0, static_cast<float>(event.motion.x) * windowToPixelsX,
                               static_cast<float>(event.motion.y) * windowToPixelsY);
            }
            return HostAction::None;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != kTouchMouseId && event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                view.touchUp(0, static_cast<float>(event.button.x) * windowToPixelsX,
                             static_cast<float>(event.button.y) * windowToPixelsY);
            }
            return HostAction::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const float px = event.tfinger.x * static_cast<float>(drawableWidth);
            // Multiplying by the drawable size gives pixels directly, so the window scale is not
            // applied: 0.5 of a 768 pixel height is 384.
            const float py = event.tfinger.y * static_cast<float>(drawableHeight);
            if (event.type == SDL_FINGERDOWN) {
                // Only a press registers a finger; a motion or release from an unknown one fails
                // the lookup below and is ignored.
                view.touchDown(touchIdFor(event.tfinger.fingerId), px, py);
            } else if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
                if (event.type == SDL_FINGERMOTION) {
                    view.touchMove(it->second, px, py);
                } else {
                    view.touchUp(it->second, px, py);
                    // Erased after touchUp because the iterator supplies the id; from here a new
                    // finger may take it.
                    fingers_.erase(it);
                }
            }
            return HostAction::None;
        }
        case SDL_MOUSEWHEEL: {
            // Notches (fractions of one from a trackpad); SDL's y is positive away from the player.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0F : 1.0F;
            // The view's y grows downward, hence the extra minus: one notch away from the player,
            // not flipped, at scale 2 gives -2 * kWheelNotchPixels. A flipped wheel reverses both
            // axes.
            view.scrollPixels(flip * event.wheel.preciseX * engine::kWheelNotchPixels * windowToPixelsX,
                              -flip * event.wheel.preciseY * engine::kWheelNotchPixels * windowToPixelsY);
            return HostAction::None;
        }
        case SDL_KEYDOWN:
            // Held arrow keys repeat, scrolling on as the key stays down.
            switch (event.key.keysym.sym) {
                case SDLK_LEFT:
                    view.scrollDesign({-engine::kArrowKeyScroll, 0.0F});
                    break;
                case SDLK_RIGHT:
                    view.scrollDesign({engine::kArrowKeyScroll, 0.0F});
                    break;
                case SDLK_UP:
                    view.scrollDesign({0.0F, -engine::kArrowKeyScroll});
                    break;
                case SDLK_DOWN:
                    view.scrollDesign({0.0F, engine::kArrowKeyScroll});
                    break;
                default:
                    break;
            }
            return HostAction::None;
        case SDL_KEYUP:
            // Acting on the release gives one Back per press, since key repeats arrive as
            // SDL_KEYDOWN.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                view.keyReleased(engine::KeyCode::Back);
            } else {
                view.keyReleased(engine::KeyCode::Other);
            }
            return HostAction::None;
        default:
            return HostAction::None;
    }
}

}  // namespace desktop
