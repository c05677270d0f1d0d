#pragma once
// The headless runner's ear: every sound the game asks to play is loaded and decoded as the desktop would, so a
// damaged sound file is found and logged headless too.

#include "engine/recording_audio.h"
#include "engine/sound/sound_bank.h"

namespace engine {

/// Loads the file of every recorded play call through the engine's sound loader: effects are decoded (and
/// kept within the usual budget), music is opened as a stream. Nothing is mixed and the calls are not changed.
class SoundCheck {
public:
    /// Loads the sound of `call` when it is a play call.
    void heard(const AudioCall& call);
    /// The decoded length of effect `file` in seconds, or -1 when it cannot play.
    double seconds(const std::string& file);

private:
    SoundBank bank_;
};

}  // namespace engine
