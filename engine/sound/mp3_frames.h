#pragma once
// Reads the structure of MP3 bytes without decoding them: the tag in front, the frame headers and where they stop.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

/// One MPEG audio layer III frame header.
struct Mp3FrameHeader {
    int sampleRate = 0;          // frames a second
    int samplesPerFrame = 0;     // 1152 (MPEG-1) or 576 (MPEG-2 and 2.5)
    std::size_t frameBytes = 0;  // the whole frame, header included
    std::uint8_t version = 0;    // the header's two version bits
    std::size_t tagOffset = 0;   // where an encoder's Info or Xing tag would start in the frame
};

/// The layer III header at the start of `bytes`, or nullopt if the four bytes are not one (other layers, free
/// bit rate and reserved values are not).
[[nodiscard]] std::optional<Mp3FrameHeader> readMp3FrameHeader(std::span<const std::uint8_t> bytes);

/// Bytes taken by an ID3v2 tag at the start of `bytes` (header, body and footer), or nullopt if there is none
/// or its header is malformed. The size may run past the end of `bytes`.
[[nodiscard]] std::optional<std::size_t> id3v2TagBytes(std::span<const std::uint8_t> bytes);

/// What a walk over the frames of an MP3 file found.
struct Mp3Layout {
    /// How the walk ended.
    enum class End : std::uint8_t {
        Clean,     // the last frame ends the file (or an ID3v1 tag follows it)
        CutShort,  // the last frame runs past the end of the file
        Damaged,   // bytes that are no frame header where the next frame should start
        NoFrames,  // no frame header where the first frame should start
    };
    std::size_t firstFrame = 0;      // byte offset of the first frame
    std::size_t frames = 0;          // whole, consistent frames before the walk ended
    std::size_t decodedFrames = 0;   // their PCM frames at the file's own rate
    std::size_t endOffset = 0;       // byte offset where the walk stopped
    int sampleRate = 0;              // the first frame's
    std::size_t declaredFrames = 0;  // audio frames the first frame's Info or Xing tag counts (0: no count)
    End end = End::NoFrames;
};

/// Walks the frames from the start of `bytes` (after an ID3v2 tag, if any). Every frame must have the first
/// frame's version and sample rate. When the first frame is an encoder's Info or Xing tag with a frame count,
/// fewer frames after it than it counts is a file cut short.
[[nodiscard]] Mp3Layout walkMp3Frames(std::span<const std::uint8_t> bytes);

}  // namespace engine
