#pragma once
// A private X server (Xvfb) for the visual tests, started on a display number it picks itself.

#include <sys/types.h>

#include <string>

namespace visual {

/// Starts Xvfb on a free display and stops it (by its own process id) when destroyed.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    XvfbServer(XvfbServer&&) = delete;
    XvfbServer& operator=(XvfbServer&&) = delete;

    /// Starts the server; false with `why` filled when Xvfb is missing or does not come up.
    bool start(std::string& why);
    /// The DISPLAY value for clients, e.g. ":3".
    [[nodiscard]] const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace visual
