/*
 * Decodes an MP3 file through libmpg123 into one vector of mono floats. The file's own rate and
 * channel count are read first, the output is pinned to 16-bit integers, and then a loop reads
 * buffers and averages the channels until the decoder reports the end. Failures come back as text
 * in `error`, so callers check ok() before trusting the samples.
 */
#include "mp3_decoder.h"

#include <mpg123.h>

#include <array>
#include <memory>

namespace content {

namespace {

// Frees the decoder on every return path; unique_ptr skips the call for a null handle.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

}  // namespace

DecodedAudio decodeMp3(const std::string& path) {
    DecodedAudio out;
    int status = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &status));
    if (!handle) {
        out.error = "cannot create decoder";
        return out;
    }
    // Set before opening, so the flags apply to the whole decode.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        out.error = std::string("cannot open: ") + mpg123_strerror(handle.get());
        return out;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        out.error = std::string("no audio format: ") + mpg123_strerror(handle.get());
        return out;
    }
    // Clears the accepted output formats and allows just one, so the bytes read below really are
    // the shorts that `buffer` holds.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), rate, channels, MPG123_ENC_SIGNED_16);
    out.rate = rate;
    out.channels = channels;

    std::array<short, 8192> buffer{};
    for (;;) {
        size_t bytes = 0;
        status = mpg123_read(handle.get(), buffer.data(), buffer.size() * sizeof(short), &bytes);
        const size_t count = bytes / sizeof(short);
        // Advances one sample per channel at a time: stereo values 16384 and 0 become 0.5 and 0,
        // stored as 0.25. This runs before the status checks so that samples delivered along with
        // a final status are kept.
        for (size_t i = 0; i + static_cast<size_t>(channels) <= count; i += static_cast<size_t>(channels)) {
            float sum = 0.0F;
            for (int c = 0; c < channels; ++c) {
                sum += static_cast<float>(buffer[i + static_cast<size_t>(c)]) / 32768.0F;
            }
            out.samples.push_back(sum / static_cast<float>(channels));
        }
        if (status == MPG123_DONE) {
            break;
        }
        // A format notice is not an error; reading simply goes on.
        if (status == MPG123_NEW_FORMAT) {
            continue;
        }
        if (status != MPG123_OK) {
            // Samples decoded before the error stay in the result, but ok() is false.
            out.error = std::string("decode error: ") + mpg123_strerror(handle.get());
            return out;
        }
    }
    // A stream that ends normally without any audio is still reported as a failure.
    if (out.samples.empty()) {
        out.error = "no samples decoded";
    }
    return out;
}

}  // namespace content
