#pragma once
// Where mixed sound goes: a device that pulls frames from the mixer on a thread of its own.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

/// A sound output that asks for frames of the mix format when it needs them.
class AudioDevice {
public:
    /// Fills `out` with `frames` frames (two samples each); called on the device's own thread.
    using Pull = std::function<void(std::int16_t* out, std::size_t frames)>;

    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    AudioDevice(AudioDevice&&) = delete;
    AudioDevice& operator=(AudioDevice&&) = delete;

    /// Opens the device and starts pulling; false (after one log line) when there is no device to open.
    virtual bool start(Pull pull) = 0;
    /// Stops pulling and closes the device; no pull runs after it returns.
    virtual void stop() = 0;
};

}  // namespace engine
