// Fuzzes the sound loader from a file's bytes on: recognition, the frame walk, the bound on the length and the
// decoder, as an effect and as music. Any bytes either give a sound within the bounds or a reason.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/pcm_sound.h"
#include "engine/sound/sound_bytes.h"
#include "engine/sound/sound_limits.h"

namespace {

/// Music frames read per input: enough to go through a small input and round once, bounded for big ones.
constexpr std::size_t kMusicFrames = std::size_t{4} * engine::PcmFormat::kRate;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const engine::EffectBytes effect = engine::effectFromBytes(bytes);
    if (!effect.sound && effect.problem.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    if (effect.sound &&
        (effect.sound->frames() == 0 || effect.sound->frames() > engine::SoundLimits::kMaxEffectFrames ||
         effect.sound->samples.size() % engine::PcmFormat::kChannels != 0)) {
        __builtin_trap();
    }
    engine::MusicBytes music = engine::musicFromBytes(bytes);
    if (!music.stream) {
        if (music.problem.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::vector<std::int16_t> block(std::size_t{1024} * engine::PcmFormat::kChannels);
    std::size_t total = 0;
    bool rewound = false;
    while (total < kMusicFrames) {
        const std::size_t got = music.stream->read(block.data(), 1024);
        if (got > 1024) {
            __builtin_trap();
        }
        total += got;
        if (got < 1024) {
            if (rewound || !music.stream->rewind()) {
                break;
            }
            rewound = true;
        }
    }
    return 0;
}
