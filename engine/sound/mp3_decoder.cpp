// Decoding MP3 from memory with libmpg123.

#include "engine/sound/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// Feeds MP3 bytes to libmpg123 piece by piece and hands out 16-bit stereo frames as they are asked
// for. A stream is opened in feed mode with a single output format allowed; read() then loops over
// the decoder, calls feed() when it wants input, and ends when the input runs out or something
// fails. The failure text stays in the stream: it tells an early stop from a normal end and makes
// rewind() refuse. decodeMp3() reads such a stream in fixed chunks until one comes back short.
constexpr std::size_t kFeedBytes = std::size_t{16} * 1024;
constexpr std::size_t kDecodeChunkFrames = 4096;
// Decoder calls that give neither sound nor a request for input before a stream counts as stuck.
constexpr int kMaxIdleCalls = 64;

void initialiseOnce() {
    static std::once_flag once;
    // Threads that open their first streams together wait here until the library is set up.
    std::call_once(once, [] { mpg123_init(); });
}

std::string decoderMessage(mpg123_handle* h, int code) {
    // With a handle the text describes its last error and `code` is ignored; `code` matters only
    // when no handle could be made.
    const char* text = h != nullptr ? mpg123_strerror(h) : mpg123_plain_strerror(code);
    return text != nullptr ? text : "unknown decoder error";
}

}  // namespace

/// The decoder's handle, closed and deleted with the stream.
struct Mp3Stream::Handle {
    mpg123_handle* h = nullptr;
    Handle() = default;
    ~Handle() {
        if (h != nullptr) {
            mpg123_close(h);
            mpg123_delete(h);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&&) = delete;
    Handle& operator=(Handle&&) = delete;
};

std::unique_ptr<Mp3Stream> Mp3Stream::openView(std::span<const std::uint8_t> bytes, std::string& error) {
    initialiseOnce();
    // Owned from the start, so each early return below also frees the decoder.
    auto handle = std::make_unique<Handle>();
    int code = MPG123_OK;
    handle->h = mpg123_new(nullptr, &code);
    if (handle->h == nullptr) {
        error = "the MP3 decoder cannot start: " + decoderMessage(nullptr, code);
        return nullptr;
    }
    mpg123_handle* h = handle->h;
    // Quiet: the decoder's complaints about damaged frames would go straight to standard error.
    const auto flags = static_cast<long>(MPG123_QUIET | MPG123_FORCE_STEREO);  // NOLINT(google-runtime-int)
    // mpg123 accepts many output formats by default and would give the file's own rate, so all are
    // cleared before the mix format is allowed. Opening comes last, once the settings are in
    // place.
    if (mpg123_param(h, MPG123_ADD_FLAGS, flags, 0.0) != MPG123_OK || mpg123_format_none(h) != MPG123_OK ||
        mpg123_format(h, PcmFormat::kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(h) != MPG123_OK) {
        error = "the MP3 decoder cannot be set up: " + decoderMessage(h, MPG123_ERR);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<Mp3Stream>(new Mp3Stream({}, bytes, std::move(handle)));
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::vector<std::uint8_t> bytes, std::string& error) {
    // Opened over an empty view, which works because opening feeds nothing. The view is set only
    // after the bytes have moved into owned_, so it points at the storage the stream keeps.
    std::unique_ptr<Mp3Stream> stream = openView({}, error);
    if (stream) {
        stream->owned_ = std::move(bytes);
        stream->bytes_ = stream->owned_;
    }
    return stream;
}

Mp3Stream::Mp3Stream(std::vector<std::uint8_t> owned, std::span<const std::uint8_t> bytes,
                     std::unique_ptr<Handle> handle)
    : owned_(std::move(owned)), bytes_(bytes), handle_(std::move(handle)) {}

Mp3Stream::~Mp3Stream() = default;

bool Mp3Stream::feed() {
    // False without a failure text means a normal end of input.
    if (fed_ >= bytes_.size()) {
        return false;
    }
    // The last piece may be shorter: 40000 bytes go in as 16384, 16384 and 7232.
    const std::size_t n = std::min(kFeedBytes, bytes_.size() - fed_);
    if (mpg123_feed(handle_->h, bytes_.data() + fed_, n) != MPG123_OK) {
        failure_ = decoderMessage(handle_->h, MPG123_ERR);
        return false;
    }
    fed_ += n;
    return true;
}

std::size_t Mp3Stream::read(std::int16_t* out, std::size_t frames) {
    auto* to = reinterpret_cast<unsigned char*>(out);
    const std::size_t want = frames * PcmFormat::kFrameBytes;
    std::size_t got = 0;
    int idle = 0;
    while (got < want && !ended_) {
        std::size_t done = 0;
        const int r = mpg123_read(handle_->h, to + got, want - got, &done);
        // Counted before the result is looked at, because a call can deliver sound together with a
        // request for input or the end mark.
        got += done;
        // Reported before the first sound and again if the format changes. When it matches the mix
        // format, the loop simply goes on.
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;  // NOLINT(google-runtime-int)
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle_->h, &rate, &channels, &encoding) != MPG123_OK || rate != PcmFormat::kRate ||
                channels != PcmFormat::kChannels || encoding != MPG123_ENC_SIGNED_16) {
                failure_ = "the decoder gives a format other than 16-bit stereo at 44.1 kHz";
                ended_ = true;
            }
        } else if (r == MPG123_NEED_MORE) {
            // In feed mode the decoder keeps asking for more after the last byte, so this is the
            // usual way a stream ends.
            ended_ = !feed();
        } else if (r == MPG123_DONE) {
            ended_ = true;
        } else if (r != MPG123_OK) {
            failure_ = decoderMessage(handle_->h, r);
            // The count is not reset by progress within one read(); the 65th empty call ends the
            // stream.
            ended_ = true;
        } else if (done == 0 && ++idle > kMaxIdleCalls) {
            failure_ = "the decoder makes no progress";
            ended_ = true;
        }
    }
    // Only whole frames count; a stray byte or two of a frame never reaches the mix.
    return got / PcmFormat::kFrameBytes;
}

bool Mp3Stream::rewind() {
    if (!failure_.empty()) {
        return false;
    }
    // Bytes already fed cannot be sought back to, so the feed is reopened and the input given
    // again from its first byte. The handle keeps its format settings across the close.
    mpg123_close(handle_->h);
    if (mpg123_open_feed(handle_->h) != MPG123_OK) {
        failure_ = decoderMessage(handle_->h, MPG123_ERR);
        return false;
    }
    fed_ = 0;
    ended_ = false;
    return true;
}

std::optional<PcmSound> decodeMp3(std::span<const std::uint8_t> bytes, std::size_t maxFrames, std::string& error) {
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::openView(bytes, error);
    if (!stream) {
        return std::nullopt;
    }
    PcmSound sound;
    for (;;) {
        const std::size_t before = sound.samples.size();
        // Room for a full chunk is added first, then cut back to what was read.
        sound.samples.resize(before + kDecodeChunkFrames * PcmFormat::kChannels);
        const std::size_t got = stream->read(sound.samples.data() + before, kDecodeChunkFrames);
        sound.samples.resize(before + got * PcmFormat::kChannels);
        // Checked after each chunk, so at most one chunk is decoded past the limit. With maxFrames
        // 44100, ten chunks (40960 frames) pass and a full eleventh (45056) fails.
        if (sound.frames() > maxFrames) {
            error = "decodes to more than " + std::to_string(maxFrames / PcmFormat::kRate) + " s of sound";
            return std::nullopt;
        }
        // read() gives fewer frames than asked only once the stream has ended. A sound of exactly
        // 8192 frames takes a third read, which gives 0.
        if (got < kDecodeChunkFrames) {
            break;
        }
    }
    if (!stream->failure().empty()) {
        error = "cannot be decoded (" + stream->failure() + ")";
        if (sound.frames() == 0) {
            return std::nullopt;
        }
    } else if (sound.frames() == 0) {
        error = "decodes to no sound";
        return std::nullopt;
    }
    sound.samples.shrink_to_fit();
    return sound;
}

}  // namespace engine
