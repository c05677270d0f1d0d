#pragma once
// SDL's audio device as the place the engine's mix goes.

#include <cstdint>

#include "engine/sound/audio_device.h"

namespace engine {

/// Opens SDL's default audio device at the mix format (16-bit stereo at 44.1 kHz, 1,024 frames a buffer) and
/// fills each buffer from the mix. ALSA's messages go to the engine's log.
class SdlAudioDevice final : public AudioDevice {
public:
    /// Frames of each buffer the device asks for: about 23 ms.
    static constexpr std::uint16_t kBufferFrames = 1024;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    SdlAudioDevice(SdlAudioDevice&&) = delete;
    SdlAudioDevice& operator=(SdlAudioDevice&&) = delete;

    bool start(Pull pull) override;
    void stop() override;

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    Pull pull_;
    std::uint32_t device_ = 0;  // SDL's device id; 0 while closed
    bool ownsSubsystem_ = false;
};

}  // namespace engine
