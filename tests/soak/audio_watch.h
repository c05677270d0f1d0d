#pragma once
// Watches the recording audio backend: every sound the game plays must be a real file of the content pack, and the
// volumes must follow the life cycle and the music switch.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/recording_audio.h"

namespace soak {

/// Checks the audio calls recorded since its last look.
class AudioWatch {
public:
    /// Reads the names of the files in the asset folder once.
    explicit AudioWatch(const std::string& assetDir);

    /// Music plays only "SplashMusic.mp3" or "GameMusic.mp3", looping; every effect is a file of the asset
    /// folder, played once at pitch 1, pan 0 and gain 1; volumes stay within 0..1. Returns the first fault, or "".
    std::string checkNewCalls(const std::vector<engine::AudioCall>& calls);

    /// The volumes follow the life cycle and the music switch: in the background both are silent and nothing
    /// starts to play; in the foreground effects are at 1 and the music at 1 when `Music` is 1, silent when it
    /// is 0. Call after every frame; `calls` are checked from where the last look ended. Returns the fault, or "".
    std::string checkLevels(const engine::RecordingAudio& audio, bool inBackground);

private:
    std::set<std::string> assetFiles_;
    std::size_t checked_ = 0;
    std::size_t levelsChecked_ = 0;
};

}  // namespace soak
