/*
 * Starts SDL video on a visible display, then builds a window and an OpenGL ES 2.0 context step by
 * step. The GlWindow exists from the start and stores each handle as soon as SDL returns it, so an
 * early return lets the destructor release just what was made. A failed step fills the error
 * string and gives null. The order matters: attributes before the window, the window before the
 * context, and a current context before the stencil check and the swap interval.
 */
#include "desktop/gl_window.h"

#include <cstdlib>
#include <string_view>

namespace desktop {
namespace {

/// True when SDL would have to fall back to a window nobody can see, although no such driver was asked for.
bool noDisplayToShowOn() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced != nullptr && *forced != '\0') {
        return false;  // the caller chose the driver (e.g. offscreen); respect it
    }
#if defined(__linux__)
    // X11 and Wayland each name their display in a variable; one that is set but empty counts as
    // missing.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
#else
    return false;
#endif
}

bool isInvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

bool initVideo(std::string& error) {
    if (noDisplayToShowOn()) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    // SDL can start successfully on a driver that shows nothing. Unless the variable is set, that
    // counts as a failure, and the subsystem started above is stopped again so SDL's count of
    // users stays balanced.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && isInvisibleDriver(driver) && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        error = std::string("no display to open a window on (only SDL's '") + driver + "' driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

std::unique_ptr<GlWindow> GlWindow::open(const WindowSettings& settings, const engine::GlContextAttributes& gl,
                                         std::string& error) {
    auto window = std::make_unique<GlWindow>();
    // If video is already running, its starter keeps it: ownsVideo_ stays false and the destructor
    // leaves the subsystem alone.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (!initVideo(error)) {
            return nullptr;
        }
        window->ownsVideo_ = true;
    }

    // SDL keeps GL attributes between windows, so leftovers are cleared first. They must all be
    // set before SDL_CreateWindow, which uses them to choose the window's pixel format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencil);
    // The setting is a sample count: 4 asks for one multisample buffer with 4 samples, 0 for
    // neither.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, gl.multisampling > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, gl.multisampling);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (settings.fullscreen) {
        // This mode keeps the desktop's resolution, so the drawable size can differ from the width
        // and height in the settings.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (window->window_ == nullptr) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0) {
        error = std::string("cannot make the OpenGL ES context current: ") + SDL_GetError();
        return nullptr;
    }
    // Requested sizes are not guaranteed, so the real stencil depth is read back. Asking for 8 and
    // getting 0 fails here; getting more than asked is accepted.
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < gl.stencil) {
        error = "the OpenGL ES context has " + std::to_string(stencil) + " stencil bits, " +
                std::to_string(gl.stencil) + " are needed";
        return nullptr;
    }
    // The interval applies to the current context. The result is not checked, so a driver that
    // refuses it does not stop the window from opening.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return window;
}

// Releases in reverse order of creation. The null checks cover a window that open() gave up on
// halfway.
GlWindow::~GlWindow() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace desktop
