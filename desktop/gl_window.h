#pragma once
// The SDL2 window with its OpenGL ES 2.0 context.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/application.h"

namespace desktop {

/// What kind of window to open.
struct WindowSettings {
    std::string title = "Pomvilla";
    int width = 1024;  // pixels
    int height = 768;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

/// Starts SDL's video subsystem on a display a person can see. False, with `error` saying why in one line, when
/// there is no display (an invisible SDL driver is accepted only when SDL_VIDEODRIVER asks for it).
bool initVideo(std::string& error);

/// An open window and its current GL ES 2.0 context; owns both, and SDL's video subsystem while it lives.
class GlWindow {
public:
    /// Opens the window and makes its context current. Null on failure, with `error` saying why in one line
    /// (no display, no GL ES 2.0 context with these attributes, ...).
    static std::unique_ptr<GlWindow> open(const WindowSettings& settings, const engine::GlContextAttributes& gl,
                                          std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    GlWindow(GlWindow&&) = delete;
    GlWindow& operator=(GlWindow&&) = delete;

    /// The drawable size in pixels (what GL renders into).
    void drawableSize(int& width, int& height) const;
    /// The window size in SDL's window coordinates (what mouse events use).
    void windowSize(int& width, int& height) const;
    void swap();
    [[nodiscard]] SDL_Window* handle() const { return window_; }
    [[nodiscard]] Uint32 id() const { return SDL_GetWindowID(window_); }

    GlWindow() = default;  // use open()

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace desktop
