// The WAV-file microphone.

#include "engine/wav_file_capture.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log.h"
#include "engine/wav_file.h"

namespace engine {

// Drops the previous take before anything can fail, so after a refused start recording() is false
// and stop() gives an empty sound. An empty return means recording began.
std::string WavFileCapture::start() {
    recording_ = false;
    heard_ = {};
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        // tellg gives -1 on failure, hence the sign test before the cast; the size is checked
        // before any byte is read into memory.
        if (size >= 0 && static_cast<std::size_t>(size) <= kMaxWavBytes) {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // A missing, unseekable or oversized file arrives here as no bytes, which decodeWav refuses,
    // so every failure takes the one path below.
    WavReadResult read = decodeWav(bytes);
    if (!read.ok()) {
        log(LogPriority::Warn, "capture", "no microphone: " + path_ + ": " + read.error);
        return noMicrophoneSentence();
    }
    heard_ = std::move(read.sound);
    recording_ = true;
    return {};
}

MonoSound WavFileCapture::stop() {
    if (!recording_) {
        return {};
    }
    recording_ = false;
    // Hands the sound over without a copy; a second stop() returns early above, and start() resets
    // the moved-from member.
    return std::move(heard_);
}

}  // namespace engine
