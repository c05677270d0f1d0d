#pragma once
// WAV files of 16-bit mono PCM: the format a grown-up's takes are kept in, so a family can back them up or copy
// them to another machine. The reader takes untrusted bytes (a file anyone may have replaced) and checks every
// field before it trusts it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/mono_sound.h"

namespace engine {

/// Largest WAV file the reader accepts, in bytes (a 5 s take at 48 kHz is under 0.5 MiB).
inline constexpr std::size_t kMaxWavBytes = std::size_t{2} << 20U;
/// Sample rates the reader accepts, in samples a second.
inline constexpr long kMinWavRate = 8000;
inline constexpr long kMaxWavRate = 96000;

/// The bytes of a WAV file holding `sound` as 16-bit mono PCM (samples clamped to [-1, 1] and rounded).
std::vector<std::uint8_t> encodeWav(const MonoSound& sound);

/// What reading a WAV file gave: the sound, or a plain sentence saying why it could not be read.
struct WavReadResult {
    MonoSound sound;
    std::string error;  // empty when the file was read

    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Reads a 16-bit PCM WAV file of one channel from untrusted bytes. Refuses anything larger than kMaxWavBytes,
/// any other format, channel count or sample size, a rate outside [kMinWavRate, kMaxWavRate], inconsistent
/// header fields, chunks that run past the end, and a file without sound data.
WavReadResult decodeWav(std::span<const std::uint8_t> bytes);

}  // namespace engine
