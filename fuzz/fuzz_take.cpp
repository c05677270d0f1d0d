// Fuzzes the reader of kept takes: any bytes either read as a mono sound at an accepted rate whose samples lie
// in [-1, 1], or are refused with a reason; a sound that was read survives preparation and a second write.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/take_preparation.h"
#include "engine/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::WavReadResult r = engine::decodeWav(std::span<const std::uint8_t>(data, size));
    if (!r.ok()) {
        if (!r.sound.samples.empty()) {
            __builtin_trap();  // a refused file hands back no sound
        }
        return 0;
    }
    if (r.sound.rate < engine::kMinWavRate || r.sound.rate > engine::kMaxWavRate || r.sound.samples.empty() ||
        r.sound.samples.size() * 2 > size) {
        __builtin_trap();
    }
    for (const float s : r.sound.samples) {
        if (!(std::fabs(s) <= 1.0F)) {
            __builtin_trap();
        }
    }
    const engine::PreparedTake t = engine::prepareTake(r.sound);
    if (t.ok() != t.sentence.empty() || t.ok() == t.sound.samples.empty()) {
        __builtin_trap();  // kept with a refusal, or refused without a reason
    }
    if (t.ok() && engine::decodeWav(engine::encodeWav(t.sound)).sound.samples.size() != t.sound.samples.size()) {
        __builtin_trap();
    }
    return 0;
}
