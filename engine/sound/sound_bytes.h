#pragma once
// What the sound loader makes of a file's bytes once they are read: refused, played whole or played in part.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/sound/pcm_sound.h"
#include "engine/sound/pcm_stream.h"

namespace engine {

/// An effect or voice from its bytes: the sound, or none when it cannot play. Only the whole frames in front of
/// any damage are decoded. `problem` ends the file's one log
/// line ("is a MIDI file, not MP3: silent", "is cut short at byte 600 of 1880: plays what decodes"), and is
/// empty when the file is whole.
struct EffectBytes {
    std::optional<PcmSound> sound;
    std::string problem;
};
[[nodiscard]] EffectBytes effectFromBytes(std::span<const std::uint8_t> bytes);

/// Music from its bytes (which the stream keeps): a stream decoded as it is read, or none; `problem` as above.
struct MusicBytes {
    std::unique_ptr<PcmStream> stream;
    std::string problem;
};
[[nodiscard]] MusicBytes musicFromBytes(std::vector<std::uint8_t> bytes);

}  // namespace engine
