#pragma once
// The audio interface: one looping music channel and freely overlapping sound effects. Backends: the engine's
// own mixer (engine/sound/, on the desktop), Web Audio in the browser, and a recording backend for tests and the
// headless runner.

#include <memory>
#include <string>
#include <vector>

#include "engine/mono_sound.h"

namespace engine {

/// What plays sound. Volumes are 0..1 (tiny positive values such as 1.17549435e-38 are valid and keep playing).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& fileName, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float musicVolume() const = 0;
    /// Starts an effect; returns its id (0 if it could not play, e.g. a missing file, which is logged).
    virtual unsigned playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) = 0;
    /// Plays a grown-up's kept take, already read and checked, as an effect in place of the shipped voice
    /// `voiceName` (no loop, pitch 1, pan 0, gain 1). A backend that cannot play sound from memory plays the
    /// shipped voice instead.
    virtual unsigned playTake(const std::string& voiceName, const MonoSound& take) {
        (void)take;
        return playEffect(voiceName, false, 1.0F, 0.0F, 1.0F);
    }
    /// Effects and voices likely to play soon (the next screen's): a backend that decodes sounds itself may
    /// decode them ahead, off the game thread, so that their first play costs the frame nothing. What plays and
    /// what is logged stay the same; a backend that cannot does nothing.
    virtual void preloadEffects(const std::vector<std::string>& fileNames) { (void)fileNames; }
    /// The music the next screen starts: a backend that decodes sound itself may read and open it ahead, so that
    /// the change's frame does not. What plays and what is logged stay the same; a backend that cannot does nothing.
    virtual void preloadMusic(const std::string& fileName) { (void)fileName; }
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    [[nodiscard]] virtual float effectsVolume() const = 0;
    /// Shuts the audio down, releasing all music and effects.
    virtual void end() = 0;
};

/// The process-wide audio backend (a silent one until a host installs another).
AudioBackend& audio();
/// Installs a backend; returns the previous one.
std::unique_ptr<AudioBackend> setAudio(std::unique_ptr<AudioBackend> backend);

}  // namespace engine
