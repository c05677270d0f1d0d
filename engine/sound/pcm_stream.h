#pragma once
// A source of sound in the mix format that is read a piece at a time (the music, decoded as it plays).

#include <cstddef>
#include <cstdint>

namespace engine {

/// Sound read in order, frame by frame, in the mix format (see PcmFormat).
class PcmStream {
public:
    PcmStream() = default;
    virtual ~PcmStream() = default;
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;
    PcmStream(PcmStream&&) = delete;
    PcmStream& operator=(PcmStream&&) = delete;

    /// Writes up to `frames` frames (two samples each) to `out`; fewer only when the stream has ended.
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
    /// Goes back to the start; false if the stream cannot be read again.
    virtual bool rewind() = 0;
};

}  // namespace engine
