// Writing the mix of a headless run to a WAV file.

#include "engine/headless/mix_file.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/sound/pcm_sound.h"

namespace engine {

namespace {

// Plays recorded audio calls on a mixer and streams the result to disk as a WAV file. Calls reach
// the mixer through heard(), and mixTo() then pulls samples and appends them, so a call affects
// only the frames pulled after it. open() must come first, because it writes a placeholder header
// that finish() later overwrites with the real sizes. A run ends in finish() or abandon(); the
// .part name keeps the target path untouched until the rename.
constexpr std::uint64_t kHeaderBytes = 44;
constexpr std::size_t kBlockFrames = 4096;
// A RIFF file counts its bytes in 32 bits.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

void put16(std::array<char, kHeaderBytes>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFFU);
    b[at + 1] = static_cast<char>((v >> 8U) & 0xFFU);
}

void put32(std::array<char, kHeaderBytes>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFFU);
    put16(b, at + 2, v >> 16U);
}

void putTag(std::array<char, kHeaderBytes>& b, std::size_t at, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = tag[i];
    }
}

}  // namespace

// Rounds to the nearest frame: 1/60 s at 44100 frames a second gives 735. Zero, negative and NaN
// times give 0.
std::uint64_t MixFile::framesAt(double seconds) {
    return seconds > 0.0 ? static_cast<std::uint64_t>(std::llround(seconds * PcmFormat::kRate)) : 0;
}

bool MixFile::open(const std::string& path) {
    path_ = path;
    out_.open(path + ".part", std::ios::binary | std::ios::trunc);
    if (!out_) {
        return false;
    }
    // Reserves the header's 44 bytes, so samples start at their final offset; the sizes are not
    // known yet.
    writeHeader(0);
    return static_cast<bool>(out_);
}

void MixFile::writeHeader(std::uint64_t frames) {
    const std::uint64_t data = std::min(frames * PcmFormat::kFrameBytes, kMaxDataBytes);
    std::array<char, kHeaderBytes> b{};
    putTag(b, 0, "RIFF");
    // This size leaves out the tag and the size field itself: 400 bytes of samples give 436.
    put32(b, 4, static_cast<std::uint32_t>(data + kHeaderBytes - 8));
    putTag(b, 8, "WAVE");
    putTag(b, 12, "fmt ");
    put32(b, 16, 16);  // the format chunk's size
    put16(b, 20, 1);   // integer PCM
    put16(b, 22, PcmFormat::kChannels);
    put32(b, 24, PcmFormat::kRate);
    put32(b, 28, PcmFormat::kRate * static_cast<std::uint32_t>(PcmFormat::kFrameBytes));
    put16(b, 32, static_cast<std::uint32_t>(PcmFormat::kFrameBytes));
    put16(b, 34, 16);  // bits a sample
    putTag(b, 36, "data");
    put32(b, 40, static_cast<std::uint32_t>(data));
    out_.write(b.data(), static_cast<std::streamsize>(b.size()));
}

void MixFile::heard(const AudioCall& c) {
    if (c.channel == "music") {
        if (c.call == "play") {
            mixer_.playMusic(c.file, c.loop);
        } else if (c.call == "pause") {
            mixer_.pauseMusic();
        } else if (c.call == "resume") {
            mixer_.resumeMusic();
        } else if (c.call == "stop") {
            mixer_.stopMusic();
        } else if (c.call == "volume") {
            mixer_.setMusicVolume(c.value);
        }
        // Returning here keeps a music call from falling through to the effect branches, which
        // share names such as play and volume.
        return;
    }
    if (c.call == "play") {
        (void)mixer_.playEffect(c.file, c.loop, c.pitch, c.pan, c.gain);
    } else if (c.call == "pauseAll") {
        mixer_.pauseAllEffects();
    } else if (c.call == "resumeAll") {
        mixer_.resumeAllEffects();
    } else if (c.call == "volume") {
        mixer_.setEffectsVolume(c.value);
    } else if (c.call == "end") {
        mixer_.end();
    }
}

double MixFile::seconds(const std::string& file) {
    const auto sound = mixer_.bank().effect(file);
    return sound ? static_cast<double>(sound->frames()) / PcmFormat::kRate : -1.0;
}

void MixFile::mixTo(double t) {
    const std::uint64_t want = framesAt(t);
    std::vector<std::int16_t> block;
    // The target counts from the start of the run, so rounding does not build up from step to
    // step. A step of 10000 frames goes out as 4096, 4096 and 1808; a time already reached writes
    // nothing.
    while (frames_ < want && out_) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockFrames, want - frames_));
        block.resize(n * PcmFormat::kChannels);
        mixer_.pull(block.data(), n);
        // The file is little-endian, as is every machine the runner is built for.
        out_.write(reinterpret_cast<const char*>(block.data()),  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
                   static_cast<std::streamsize>(block.size() * sizeof(std::int16_t)));
        frames_ += n;
    }
}

bool MixFile::finish() {
    const std::string part = path_ + ".part";
    // A mix over the 32-bit limit fails here rather than being renamed with the clamped size that
    // writeHeader() would give it.
    bool ok = static_cast<bool>(out_) && frames_ * PcmFormat::kFrameBytes <= kMaxDataBytes;
    if (ok) {
        out_.seekp(0);
        writeHeader(frames_);
        out_.flush();
        ok = static_cast<bool>(out_);
    }
    out_.close();
    // Closing can still fail while flushing buffers, so the stream is checked again before the
    // rename.
    ok = ok && !out_.fail() && std::rename(part.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(part.c_str());
    }
    return ok;
}

void MixFile::abandon() {
    out_.close();
    std::remove((path_ + ".part").c_str());
}

}  // namespace engine
