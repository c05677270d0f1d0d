#pragma once
// Tells what kind of file a sound's bytes are, from the bytes alone, so that only MP3 ever reaches a decoder.

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

/// The kinds of file a sound's bytes are recognised as.
enum class SoundFormat : std::uint8_t { Mp3, Midi, Flac, Riff, Ogg, Png, Unknown };

/// MP3 when the bytes start with an ID3v2 tag, or with a layer III frame header followed by a second one;
/// otherwise the other format whose signature they start with, or Unknown.
[[nodiscard]] SoundFormat sniffSound(std::span<const std::uint8_t> bytes);

/// The format as a log line names it ("an MP3 file", "a MIDI file", ..., "not a sound file").
[[nodiscard]] std::string_view describeSoundFormat(SoundFormat format);

}  // namespace engine
