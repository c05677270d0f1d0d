#pragma once
// The capture interface: what records a grown-up's voice from a microphone. Backends: the desktop's capture
// device, the browser's microphone, and one that reads a WAV file (the headless runner and tests). Until a host
// installs one, there is no microphone.

#include <memory>
#include <string>

#include "engine/mono_sound.h"

namespace engine {

/// Records from one microphone, one recording at a time.
class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    /// Starts a recording. Returns an empty string when recording, otherwise a plain sentence for the grown-up
    /// (no microphone, or the microphone was refused).
    virtual std::string start() = 0;
    /// Ends the recording and hands back what was heard since start() (empty when nothing was recording).
    virtual MonoSound stop() = 0;
    [[nodiscard]] virtual bool recording() const = 0;
    /// A plain sentence when the recording ended by itself after start() returned (a microphone that is asked
    /// for while recording begins, then refused or gone); empty otherwise. stop() still hands back what was heard.
    [[nodiscard]] virtual std::string trouble() const { return {}; }
};

/// The sentence for a microphone that is missing or was not allowed.
std::string noMicrophoneSentence();

/// The process-wide capture backend (one with no microphone until a host installs another).
CaptureBackend& capture();
/// Installs a backend (null puts back the one with no microphone); returns the previous one.
std::unique_ptr<CaptureBackend> setCapture(std::unique_ptr<CaptureBackend> backend);

}  // namespace engine
