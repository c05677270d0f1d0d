#pragma once
// The bounds every sound file is held to.

#include <cstddef>
#include <cstdint>

#include "engine/sound/pcm_sound.h"

namespace engine {

/// Bounds on sound files and on the decoded effects kept, in bytes and frames of the mix format.
struct SoundLimits {
    /// An effect or voice file (decoded whole when it first plays).
    static constexpr std::uint64_t kMaxEffectFileBytes = std::uint64_t{8} * 1024 * 1024;
    /// A music file (decoded as it plays, so only its bytes are held).
    static constexpr std::uint64_t kMaxMusicFileBytes = std::uint64_t{32} * 1024 * 1024;
    /// The longest an effect or voice may last decoded: 60 s.
    static constexpr std::size_t kMaxEffectFrames = std::size_t{60} * PcmFormat::kRate;
    /// Decoded bytes of effects kept for their next play (about 24 s of sound; a game's twelve names take about
    /// 2 MiB).
    static constexpr std::size_t kDefaultKeptBytes = std::size_t{4} * 1024 * 1024;
};

}  // namespace engine
