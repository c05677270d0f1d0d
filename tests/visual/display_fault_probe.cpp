// A test-only program: installs the desktop host's display fault handlers, then sends the X display a request
// it must refuse, to show what the host prints and how it ends.

#include <X11/Xlib.h>

#include <cstdio>

#include "desktop/display_errors.h"

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("probe: no display\n", stderr);
        return 3;
    }
    desktop::installDisplayErrorHandlers();
    XMapWindow(display, 0x7ffffffU);  // no such window
    XSync(display, False);
    std::fputs("probe: the error was not reported\n", stderr);
    return 0;
}
