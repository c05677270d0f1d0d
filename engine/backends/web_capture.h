#pragma once
// The browser's microphone behind the capture interface (web_capture.js holds the page's side). The browser is
// asked for the microphone only when a recording starts; its answer comes later, so a refusal ends the
// recording by itself and trouble() says why.

#include <string>

#include "engine/capture.h"

namespace engine {

/// Records mono samples at the page's audio rate from the browser's microphone. At most kMaxSeconds are kept;
/// what is said after that is dropped (the take is refused as too long anyway).
class WebCapture final : public CaptureBackend {
public:
    static constexpr int kMaxSeconds = 10;

    WebCapture() = default;
    ~WebCapture() override;
    WebCapture(const WebCapture&) = delete;
    WebCapture& operator=(const WebCapture&) = delete;
    WebCapture(WebCapture&&) = delete;
    WebCapture& operator=(WebCapture&&) = delete;

    std::string start() override;
    MonoSound stop() override;
    [[nodiscard]] bool recording() const override;
    [[nodiscard]] std::string trouble() const override;
};

}  // namespace engine
