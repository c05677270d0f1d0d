#pragma once
// What the desktop host does when the X display reports a fault: one line saying what failed, then exit 1,
// like every other display fault (instead of the windowing library's own message and exit).

namespace desktop {

/// Installs the handlers for protocol errors and for a lost display connection. They print one line
/// starting "pomvilla: " on standard error and end the program with status 1. Does nothing where there is
/// no X display support.
void installDisplayErrorHandlers();

}  // namespace desktop
