#pragma once
// The headless runner's recording of the mix: every audio call the game makes is played by the engine's own
// mixer, the same as the desktop host's, and the mix is written as a WAV file on the virtual clock.

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/recording_audio.h"
#include "engine/sound/mixer_audio.h"

namespace engine {

/// Writes the mix to FILE.part while the game runs and renames it to FILE when done, so FILE is either the
/// whole mix or not there. The file is 16-bit stereo PCM at the mix rate; by virtual time T it holds exactly
/// round(T x 44100) frames.
class MixFile {
public:
    /// Opens FILE.part; false (and nothing written) when it cannot be created.
    bool open(const std::string& path);
    /// Plays the recorded call on the mixer (it loads the sound as the desktop would).
    void heard(const AudioCall& call);
    /// The decoded length of effect `file` in seconds, or -1 when it cannot play.
    double seconds(const std::string& file);
    /// Mixes and writes frames until round(t x 44100) have been written.
    void mixTo(double t);
    /// Completes the header, closes FILE.part and renames it to FILE; false (FILE.part removed) on any failure.
    bool finish();
    /// Closes and removes FILE.part, leaving FILE as it was.
    void abandon();
    [[nodiscard]] std::uint64_t framesWritten() const { return frames_; }

    /// The frames a mix of `seconds` virtual seconds holds.
    static std::uint64_t framesAt(double seconds);

private:
    void writeHeader(std::uint64_t frames);
    std::string path_;
    std::ofstream out_;
    MixerAudio mixer_;  // with no device: it mixes only when pulled
    std::uint64_t frames_ = 0;
};

}  // namespace engine
