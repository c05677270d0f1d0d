#pragma once
// The X server shared by the tests of one test process, started on first use, and the environment that points
// a child program at it.

#include <map>
#include <optional>
#include <string>

namespace visual {

/// The DISPLAY of a running Xvfb, or nullopt with `why` filled when none could be started.
std::optional<std::string> testDisplay(std::string& why);

/// Environment for a host program on `display`: X11 only, Mesa's software renderer, the dummy audio driver.
std::map<std::string, std::optional<std::string>> hostEnvironment(const std::string& display);

}  // namespace visual
