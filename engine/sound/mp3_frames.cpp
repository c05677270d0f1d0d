// MPEG audio layer III frame headers and ID3v2 tags, read from the bytes alone.

#include "engine/sound/mp3_frames.h"

#include <array>

namespace engine {

namespace {

constexpr std::uint8_t kVersion25 = 0;  // MPEG-2.5
constexpr std::uint8_t kVersionReserved = 1;
constexpr std::uint8_t kVersion1 = 3;  // MPEG-1
constexpr std::uint8_t kLayer3 = 1;    // the two layer bits of layer III

// Kilobits a second by bit-rate index; index 0 (free format) and 15 are not allowed.
constexpr std::array<int, 15> kBitRatesV1 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kBitRatesV2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr std::array<int, 3> kRatesV1 = {44100, 48000, 32000};

constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kId3v1Bytes = 128;
constexpr std::uint32_t kTagHasFrames = 1;

std::uint32_t bigEndian32(std::span<const std::uint8_t> b) {
    return (std::uint32_t{b[0]} << 24U) | (std::uint32_t{b[1]} << 16U) | (std::uint32_t{b[2]} << 8U) | b[3];
}

/// The audio frames counted by an Info or Xing tag in `frame` (the whole first frame), or 0 if it has none.
std::size_t declaredFrames(std::span<const std::uint8_t> frame, const Mp3FrameHeader& h) {
    if (frame.size() < h.tagOffset + 12) {
        return 0;
    }
    const std::span<const std::uint8_t> tag = frame.subspan(h.tagOffset);
    const bool named = (tag[0] == 'I' && tag[1] == 'n' && tag[2] == 'f' && tag[3] == 'o') ||
                       (tag[0] == 'X' && tag[1] == 'i' && tag[2] == 'n' && tag[3] == 'g');
    if (!named || (bigEndian32(tag.subspan(4)) & kTagHasFrames) == 0) {
        return 0;
    }
    return bigEndian32(tag.subspan(8));
}

}  // namespace

std::optional<Mp3FrameHeader> readMp3FrameHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0U) != 0xE0U) {
        return std::nullopt;
    }
    const auto version = static_cast<std::uint8_t>((bytes[1] >> 3U) & 3U);
    const auto layer = static_cast<std::uint8_t>((bytes[1] >> 1U) & 3U);
    const unsigned bitRateIndex = bytes[2] >> 4U;
    const unsigned rateIndex = (bytes[2] >> 2U) & 3U;
    const unsigned padding = (bytes[2] >> 1U) & 1U;
    const unsigned emphasis = bytes[3] & 3U;
    if (version == kVersionReserved || layer != kLayer3 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3 ||
        emphasis == 2) {
        return std::nullopt;  // emphasis 2 is reserved too
    }
    Mp3FrameHeader h;
    h.version = version;
    int rate = kRatesV1[rateIndex];
    if (version != kVersion1) {
        rate /= version == kVersion25 ? 4 : 2;
    }
    h.sampleRate = rate;
    const bool mpeg1 = version == kVersion1;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    const int kbps = mpeg1 ? kBitRatesV1[bitRateIndex] : kBitRatesV2[bitRateIndex];
    const int slotFactor = mpeg1 ? 144 : 72;  // bytes per frame for one bit a second, times the rate
    h.frameBytes = static_cast<std::size_t>(slotFactor * kbps * 1000 / rate) + padding;
    const bool mono = (bytes[3] >> 6U) == 3U;
    const bool crc = (bytes[1] & 1U) == 0;
    const std::size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    h.tagOffset = 4 + (crc ? 2 : 0) + sideInfo;
    return h;
}

std::optional<std::size_t> id3v2TagBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kId3HeaderBytes || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') {
        return std::nullopt;
    }
    const std::uint8_t major = bytes[3];
    const std::uint8_t revision = bytes[4];
    if (major < 2 || major > 4 || revision == 0xFF) {
        return std::nullopt;
    }
    std::size_t size = 0;
    for (std::size_t i = 6; i < kId3HeaderBytes; ++i) {
        if ((bytes[i] & 0x80U) != 0) {
            return std::nullopt;  // the size is stored seven bits a byte
        }
        size = (size << 7U) | bytes[i];
    }
    const bool footer = major == 4 && (bytes[5] & 0x10U) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

Mp3Layout walkMp3Frames(std::span<const std::uint8_t> bytes) {
    Mp3Layout layout;
    std::size_t at = id3v2TagBytes(bytes).value_or(0);
    if (at > bytes.size()) {
        layout.firstFrame = bytes.size();
        layout.endOffset = bytes.size();
        return layout;  // a tag that claims more than the file holds: no frame can follow
    }
    layout.firstFrame = at;
    std::optional<Mp3FrameHeader> first;
    for (;;) {
        const std::span<const std::uint8_t> rest = bytes.subspan(at);
        if (rest.empty()) {
            layout.end = Mp3Layout::End::Clean;
            break;
        }
        const auto h = readMp3FrameHeader(rest);
        const bool consistent = h && (!first || (h->version == first->version && h->sampleRate == first->sampleRate));
        if (!consistent) {
            const bool id3v1 =
                first && rest.size() == kId3v1Bytes && rest[0] == 'T' && rest[1] == 'A' && rest[2] == 'G';
            layout.end = id3v1 ? Mp3Layout::End::Clean : (first ? Mp3Layout::End::Damaged : Mp3Layout::End::NoFrames);
            break;
        }
        if (h->frameBytes > rest.size()) {
            layout.end = Mp3Layout::End::CutShort;
            break;
        }
        if (!first) {
            first = h;
            layout.sampleRate = h->sampleRate;
            layout.declaredFrames = declaredFrames(rest.first(h->frameBytes), *h);
        }
        ++layout.frames;
        layout.decodedFrames += static_cast<std::size_t>(h->samplesPerFrame);
        at += h->frameBytes;
    }
    layout.endOffset = at;
    // The tag frame itself is not among the frames it counts.
    if (layout.end == Mp3Layout::End::Clean && layout.declaredFrames > 0 && layout.frames < layout.declaredFrames + 1) {
        layout.end = Mp3Layout::End::CutShort;
    }
    return layout;
}

}  // namespace engine
