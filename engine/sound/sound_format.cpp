// Recognising sound files by their first bytes.

#include "engine/sound/sound_format.h"

#include <algorithm>
#include <array>

#include "engine/sound/mp3_frames.h"

namespace engine {

namespace {

// Names a file's kind from its leading bytes, trying MP3 before the fixed signatures. Untagged
// bytes must show two agreeing frame headers exactly one frame length apart, since a single header
// could match by chance. A signature match checks nothing beyond the signature itself.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

/// A layer III frame at the start whose next frame starts right after it.
bool twoFrames(std::span<const std::uint8_t> bytes) {
    const auto first = readMp3FrameHeader(bytes);
    // A frame that reaches or passes the end leaves no second header to check, so a lone untagged
    // frame is not taken for MP3.
    if (!first || first->frameBytes >= bytes.size()) {
        return false;
    }
    const auto second = readMp3FrameHeader(bytes.subspan(first->frameBytes));
    // Frame lengths are left out of the comparison because they may vary within one file.
    return second && second->version == first->version && second->sampleRate == first->sampleRate;
}

}  // namespace

SoundFormat sniffSound(std::span<const std::uint8_t> bytes) {
    // A tag is enough by itself, even with no frames behind it.
    if (id3v2TagBytes(bytes) || twoFrames(bytes)) {
        return SoundFormat::Mp3;
    }
    if (startsWith(bytes, "MThd")) {
        return SoundFormat::Midi;
    }
    if (startsWith(bytes, "fLaC")) {
        return SoundFormat::Flac;
    }
    if (startsWith(bytes, "RIFF") || startsWith(bytes, "RIFX") || startsWith(bytes, "RF64")) {
        return SoundFormat::Riff;
    }
    if (startsWith(bytes, "OggS")) {
        return SoundFormat::Ogg;
    }
    // 0x89 is negative where char is signed, which is why startsWith compares unsigned bytes.
    if (startsWith(bytes, "\x89PNG")) {
        return SoundFormat::Png;
    }
    return SoundFormat::Unknown;
}

std::string_view describeSoundFormat(SoundFormat format) {
    switch (format) {
        case SoundFormat::Mp3:
            return "an MP3 file";
        case SoundFormat::Midi:
            return "a MIDI file";
        case SoundFormat::Flac:
            return "a FLAC file";
        case SoundFormat::Riff:
            return "a RIFF (WAV) file";
        case SoundFormat::Ogg:
            return "an Ogg file";
        case SoundFormat::Png:
            return "a PNG picture";
        case SoundFormat::Unknown:
            break;
    }
    return "not a sound file";
}

}  // namespace engine
