#pragma once
// A microphone that "hears" a WAV file: every recording hands back the file's sound. For the headless runner
// and tests; a file that is missing or cannot be read acts as a refused microphone.

#include <string>

#include "engine/capture.h"

namespace engine {

/// Records the 16-bit mono WAV file at `path` (read afresh, as untrusted bytes, when each recording starts).
class WavFileCapture final : public CaptureBackend {
public:
    explicit WavFileCapture(std::string path) : path_(std::move(path)) {}

    std::string start() override;
    MonoSound stop() override;
    [[nodiscard]] bool recording() const override { return recording_; }

private:
    std::string path_;
    MonoSound heard_;
    bool recording_ = false;
};

}  // namespace engine
