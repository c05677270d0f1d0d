/*
 * Keeps the server in function-local statics, so a failed start is remembered too: later calls
 * return the same message without trying again.
 */
#include "tests/visual/x_display.h"

#include <memory>

#include "tests/visual/xvfb_server.h"

namespace visual {

std::optional<std::string> testDisplay(std::string& why) {
    // Declared before the server because that one's initializer writes the reason here, on the
    // first call only.
    static std::string failure;
    static std::unique_ptr<XvfbServer> server = [] {
        auto s = std::make_unique<XvfbServer>();
        if (!s->start(failure)) {
            s.reset();
        }
        return s;
    }();
    if (!server) {
        why = "no X server could be started for the visual tests: " + failure;
        return std::nullopt;
    }
    return server->display();
}

std::map<std::string, std::optional<std::string>> hostEnvironment(const std::string& display) {
    return {
        {"DISPLAY", display},         {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
        {"SDL_AUDIODRIVER", "dummy"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
    };
}

}  // namespace visual
