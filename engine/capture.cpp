// The process-wide capture slot; no microphone until a host installs one.

#include "engine/capture.h"

namespace engine {

namespace {

/// A device without a microphone: every recording is refused with the same sentence.
class NoMicrophone final : public CaptureBackend {
public:
    std::string start() override { return noMicrophoneSentence(); }
    MonoSound stop() override { return {}; }
    [[nodiscard]] bool recording() const override { return false; }
};

std::unique_ptr<CaptureBackend>& slot() {
    static std::unique_ptr<CaptureBackend> backend = std::make_unique<NoMicrophone>();
    return backend;
}

}  // namespace

std::string noMicrophoneSentence() {
    return "The microphone could not be used. Check that one is connected and that the game may use it, then "
           "try again.";
}

CaptureBackend& capture() {
    return *slot();
}

std::unique_ptr<CaptureBackend> setCapture(std::unique_ptr<CaptureBackend> backend) {
    if (!backend) {
        backend = std::make_unique<NoMicrophone>();
    }
    std::unique_ptr<CaptureBackend> previous = std::move(slot());
    slot() = std::move(backend);
    return previous;
}

}  // namespace engine
