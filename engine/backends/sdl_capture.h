#pragma once
// The desktop microphone: SDL2's capture device, opened for each recording and closed when it ends.

#include <SDL.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/capture.h"

namespace engine {

/// Records mono float samples from the system's default capture device. At most kMaxSeconds are kept; what is
/// said after that is dropped (the take is refused as too long anyway).
class SdlCapture final : public CaptureBackend {
public:
    static constexpr int kRate = 48000;
    static constexpr int kMaxSeconds = 10;

    SdlCapture() = default;
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    std::string start() override;
    MonoSound stop() override;
    [[nodiscard]] bool recording() const override { return device_ != 0; }

private:
    static void heard(void* self, Uint8* stream, int len);
    void close();

    SDL_AudioDeviceID device_ = 0;
    int rate_ = kRate;
    std::mutex lock_;             // the device's thread appends while the game's thread may stop
    std::vector<float> samples_;  // guarded by lock_
};

}  // namespace engine
