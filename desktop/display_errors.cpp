// X display fault handlers for the desktop host.

#include "desktop/display_errors.h"

#include <cstdio>
#include <cstdlib>

#if defined(POMVILLA_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace desktop {

#if defined(POMVILLA_HAVE_X11)
namespace {

// A protocol error here means the graphics driver or the window system refused a request the game cannot do
// without (a GL driver that failed to load is the usual cause); drawing cannot go on.
int onProtocolError(Display* display, XErrorEvent* event) {
    char text[160] = "unknown error";  // NOLINT(cppcoreguidelines-avoid-c-arrays): Xlib fills a char buffer
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "pomvilla: the display refused a request (%s; request %u.%u); cannot draw, stopping\n", text,
                 static_cast<unsigned>(event->request_code), static_cast<unsigned>(event->minor_code));
    std::exit(1);  // NOLINT(concurrency-mt-unsafe): the program ends here, as Xlib's own handler would end it
}

int onConnectionLost(Display* /*display*/) {
    std::fputs("pomvilla: the connection to the display was lost; stopping\n", stderr);
    std::exit(1);  // NOLINT(concurrency-mt-unsafe): Xlib requires this handler not to return
}

}  // namespace

void installDisplayErrorHandlers() {
    XSetErrorHandler(onProtocolError);
    XSetIOErrorHandler(onConnectionLost);
}
#else
void installDisplayErrorHandlers() {}
#endif

}  // namespace desktop
