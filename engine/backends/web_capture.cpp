// Forwards recordings to the page's microphone and takes its samples back into the game's memory.

#include "engine/backends/web_capture.h"

#include <vector>

// The page's side (web_capture.js, linked as a JavaScript library).
extern "C" {
int pomvilla_capture_start(double maxSeconds);
int pomvilla_capture_state();
double pomvilla_capture_rate();
int pomvilla_capture_count();
int pomvilla_capture_stop(float* into, int room);
}

namespace engine {

namespace {

/// What pomvilla_capture_state answers.
constexpr int kHearing = 1;
constexpr int kRefused = 2;
constexpr int kAbsent = 3;

}  // namespace

WebCapture::~WebCapture() {
    (void)pomvilla_capture_stop(nullptr, 0);
}

std::string WebCapture::start() {
    if (pomvilla_capture_start(kMaxSeconds) == 0) {
        return noMicrophoneSentence();
    }
    return {};
}

MonoSound WebCapture::stop() {
    MonoSound heard;
    heard.rate = static_cast<long>(pomvilla_capture_rate());
    heard.samples.resize(static_cast<std::size_t>(pomvilla_capture_count()));
    const int copied = pomvilla_capture_stop(heard.samples.data(), static_cast<int>(heard.samples.size()));
    heard.samples.resize(static_cast<std::size_t>(copied));
    return heard;
}

bool WebCapture::recording() const {
    return pomvilla_capture_state() == kHearing;
}

std::string WebCapture::trouble() const {
    switch (pomvilla_capture_state()) {
        case kRefused:
            return "The browser did not allow the microphone. Allow it for this page in the browser's settings, "
                   "then tap Record again.";
        case kAbsent:
            return noMicrophoneSentence();
        default:
            return {};
    }
}

}  // namespace engine
