// The WAV writer and the bounded WAV reader.

#include "engine/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Writes mono sound as a 16-bit PCM WAV and reads that same narrow form back, refusing other
// formats with a message. Both directions handle numbers byte by byte, lowest byte first, so the
// host's byte order does not matter. The writer emits a fixed 44-byte header and then the samples.
// The reader walks the chunks, needs a valid format description before the sound, and stops at the
// first sound chunk.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8U * static_cast<unsigned>(i))) & 0xFFU));
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFU));
    out.push_back(static_cast<std::uint8_t>(v >> 8U));
}

// Needs at least four characters at `tag`; the terminating zero is not written.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The caller must make sure that four bytes exist from `at`. Each byte is widened before its
// shift, because a top byte of 128 or more shifted by 24 would not fit a signed int.
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8U) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16U) | (static_cast<std::uint32_t>(b[at + 3]) << 24U);
}

std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8U));
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

WavReadResult refused(const char* why) {
    WavReadResult r;
    r.error = why;
    return r;
}

/// The checked fields of a "fmt " chunk.
struct Format {
    // Set only once the description has passed every check, so a sound chunk can rely on the rate.
    bool seen = false;
    long rate = 0;
};

// Returns nullptr on success and otherwise the reason, leaving `format` untouched. Bytes after the
// first 16 are ignored.
const char* checkFormat(std::span<const std::uint8_t> chunk, Format& format) {
    if (chunk.size() < 16) {
        return "The recording's format description is too short.";
    }
    const std::uint16_t code = get16(chunk, 0);
    const std::uint16_t channels = get16(chunk, 2);
    const std::uint32_t rate = get32(chunk, 4);
    const std::uint32_t byteRate = get32(chunk, 8);
    const std::uint16_t blockAlign = get16(chunk, 12);
    const std::uint16_t bits = get16(chunk, 14);
    if (code != 1) {
        return "The recording is not plain PCM sound.";
    }
    if (channels != 1) {
        return "The recording does not have exactly one channel.";
    }
    if (bits != 16) {
        return "The recording does not have 16-bit samples.";
    }
    if (rate < kMinWavRate || rate > kMaxWavRate) {
        return "The recording's sample rate is out of range.";
    }
    // One channel of 16 bits makes 2 bytes per sample, so 44100 samples a second must be declared
    // as 88200 bytes a second.
    if (blockAlign != 2 || byteRate != rate * 2U) {
        return "The recording's format description does not add up.";
    }
    format.seen = true;
    format.rate = static_cast<long>(rate);
    return nullptr;
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const MonoSound& sound) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sound.rate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    // For 100 samples that is 236 in a file of 244 bytes.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // one channel
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (const float s : sound.samples) {
        // NaN and infinities become silence; clamping alone would let NaN through to the rounding,
        // which has no defined result for it.
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0F, 1.0F) : 0.0F;
        // Full scale maps to 32767 and -32767, so -32768 is never written. A sample of 0.5 gives
        // 16383.5, rounded away from zero to 16384.
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0F));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

WavReadResult decodeWav(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxWavBytes) {
        return refused("The recording is too large.");
    }
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        return refused("The recording is not a WAV file.");
    }
    // The RIFF size may be wrong in files cut short; the chunks themselves are bounded by the bytes present.
    Format format;
    std::size_t at = 12;
    // Chunks with other tags are skipped, and fewer than 8 bytes left over at the end are ignored.
    // The padding step may put `at` one past the end, which this form of the test tolerates.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes remaining rather than by adding `size` to `body`, which could
        // wrap where std::size_t has 32 bits. The loop condition keeps the subtraction from going
        // below zero.
        if (size > bytes.size() - body) {
            return refused("A part of the recording runs past the end of the file.");
        }
        const std::span<const std::uint8_t> chunk = bytes.subspan(body, size);
        if (tagIs(bytes, at, "fmt ")) {
            if (format.seen) {
                return refused("The recording has two format descriptions.");
            }
            if (const char* why = checkFormat(chunk, format)) {
                return refused(why);
            }
        } else if (tagIs(bytes, at, "data")) {
            if (!format.seen) {
                return refused("The recording's sound comes before its format description.");
            }
            if (size % 2 != 0 || size == 0) {
                return refused("The recording holds no whole samples.");
            }
            WavReadResult r;
            r.sound.rate = format.rate;
            r.sound.samples.reserve(size / 2);
            for (std::size_t i = 0; i < size; i += 2) {
                const auto v = static_cast<std::int16_t>(get16(chunk, i));
                // Dividing by 32768 keeps the results from -1.0 up to just below 1.0: -32768 gives
                // -1.0 and 16384 gives 0.5.
                r.sound.samples.push_back(static_cast<float>(v) / 32768.0F);
            }
            return r;
        }
        // Chunks are padded to an even length.
        at = body + size + (size % 2);
    }
    // Reached when the chunks run out without a sound chunk, even if a valid format description
    // was found.
    return refused("The recording has no sound in it.");
}

}  // namespace engine
