#pragma once
// MP3 bytes held in memory decoded with libmpg123 into the mix format. No libmpg123 type appears here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/sound/pcm_sound.h"
#include "engine/sound/pcm_stream.h"

namespace engine {

/// Decodes MP3 bytes as they are read, 16 KiB of input at a time, always to 16-bit stereo at 44.1 kHz (other
/// rates are resampled and mono is doubled). The decoder prints nothing.
class Mp3Stream final : public PcmStream {
public:
    /// A stream over `bytes`, which it keeps. Null, with `error` set, when the decoder cannot be set up.
    static std::unique_ptr<Mp3Stream> open(std::vector<std::uint8_t> bytes, std::string& error);
    /// A stream over bytes the caller keeps alive for the stream's whole life.
    static std::unique_ptr<Mp3Stream> openView(std::span<const std::uint8_t> bytes, std::string& error);
    ~Mp3Stream() override;
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;
    Mp3Stream(Mp3Stream&&) = delete;
    Mp3Stream& operator=(Mp3Stream&&) = delete;

    std::size_t read(std::int16_t* out, std::size_t frames) override;
    bool rewind() override;

    /// Why decoding stopped early (empty while it has not): the decoder's error, or an output format it gave
    /// other than the mix format.
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    struct Handle;
    Mp3Stream(std::vector<std::uint8_t> owned, std::span<const std::uint8_t> bytes, std::unique_ptr<Handle> handle);
    /// Gives the decoder the next piece of input; false when all of it has been given.
    bool feed();

    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> bytes_;
    std::unique_ptr<Handle> handle_;
    std::size_t fed_ = 0;  // bytes given to the decoder so far
    bool ended_ = false;
    std::string failure_;
};

/// The whole of `bytes` decoded, or nullopt with `error` set when the decoder fails at once, the sound is empty
/// or it lasts more than `maxFrames` frames (decoding stops there, so the work is bounded too). When the decoder
/// fails part way, the sound decoded until then is given and `error` says why it stopped.
[[nodiscard]] std::optional<PcmSound> decodeMp3(std::span<const std::uint8_t> bytes, std::size_t maxFrames,
                                                std::string& error);

}  // namespace engine
