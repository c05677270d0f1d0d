#pragma once
// Helpers for the sound tests: the game's own MP3 files, damaged copies of them made in memory, a scratch asset
// folder and the log lines written while a test runs.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/sound/mp3_frames.h"

namespace soundtest {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

/// The bytes of a file of the repository's asset folder.
inline Bytes assetBytes(const std::string& name) {
    std::ifstream in(fs::path(POMVILLA_ASSET_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

/// Byte offsets of every frame of MP3 bytes with whole frames.
inline std::vector<std::size_t> frameOffsets(const Bytes& mp3) {
    std::vector<std::size_t> offsets;
    std::size_t at = engine::id3v2TagBytes(mp3).value_or(0);
    while (at < mp3.size()) {
        const auto h = engine::readMp3FrameHeader(std::span(mp3).subspan(at));
        if (!h) {
            break;
        }
        offsets.push_back(at);
        at += h->frameBytes;
    }
    return offsets;
}

/// `mp3` with the sync bits of the frame header nearest its middle flipped.
inline Bytes withMiddleHeaderFlipped(Bytes mp3) {
    const std::vector<std::size_t> offsets = frameOffsets(mp3);
    mp3[offsets[offsets.size() / 2]] ^= 0x10U;
    return mp3;
}

/// A scratch asset folder, made the asset root while it lives.
class ScratchAssets {
public:
    ScratchAssets() : previousRoot_(engine::assetRoot()) {
        static int made = 0;
        dir_ =
            fs::temp_directory_path() / ("pomvilla-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::setAssetRoot(dir_.string());
    }
    ~ScratchAssets() {
        engine::setAssetRoot(previousRoot_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
    ScratchAssets(ScratchAssets&&) = delete;
    ScratchAssets& operator=(ScratchAssets&&) = delete;

    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// A copy of the repository's asset `from` under the name `name`.
    void copy(const std::string& from, const std::string& name) const { write(name, assetBytes(from)); }
    /// A file of `size` bytes that takes no room on disk (holes only).
    void sparse(const std::string& name, std::uintmax_t size) const {
        write(name, {});
        fs::resize_file(dir_ / name, size);
    }
    [[nodiscard]] const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
    std::string previousRoot_;
};

/// The log lines written while it lives, as "tag: message".
class LogLines {
public:
    LogLines() {
        previous_ = engine::setLogSink([this](engine::LogPriority, std::string_view tag, std::string_view message) {
            lines_.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    ~LogLines() { engine::setLogSink(previous_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    LogLines(LogLines&&) = delete;
    LogLines& operator=(LogLines&&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    /// Lines naming `file` in double quotes.
    [[nodiscard]] std::size_t naming(const std::string& file) const {
        std::size_t n = 0;
        for (const std::string& l : lines_) {
            n += l.find("\"" + file + "\"") != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

}  // namespace soundtest
