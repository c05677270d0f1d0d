// Recognising, bounding and decoding a sound file's bytes.

#include "engine/sound/sound_bytes.h"

#include "engine/sound/mp3_decoder.h"
#include "engine/sound/mp3_frames.h"
#include "engine/sound/sound_format.h"
#include "engine/sound/sound_limits.h"

namespace engine {

namespace {

constexpr const char* kSilent = ": silent";
constexpr const char* kInPart = ": plays what decodes";

/// The problem a walk over the frames found, as the end of a log line, or empty when the frames are whole.
std::string layoutProblem(const Mp3Layout& layout, std::size_t fileBytes) {
    switch (layout.end) {
        case Mp3Layout::End::Clean:
            return {};
        case Mp3Layout::End::CutShort:
            if (layout.endOffset == fileBytes) {
                return "is cut short: " + std::to_string(layout.frames) + " of the " +
                       std::to_string(layout.declaredFrames + 1) + " frames its first frame counts";
            }
            return "is cut short at byte " + std::to_string(layout.endOffset) + " of " + std::to_string(fileBytes);
        case Mp3Layout::End::Damaged:
            return "is damaged at byte " + std::to_string(layout.endOffset) + " of " + std::to_string(fileBytes);
        case Mp3Layout::End::NoFrames:
            return "holds no MP3 frames";
    }
    return {};
}

/// Why bytes cannot be played at all (empty when they can be tried).
std::string refusal(std::span<const std::uint8_t> bytes, const Mp3Layout& layout) {
    const SoundFormat format = sniffSound(bytes);
    if (format == SoundFormat::Unknown) {
        return "is not an MP3 file";
    }
    if (format != SoundFormat::Mp3) {
        return "is " + std::string(describeSoundFormat(format)) + ", not MP3";
    }
    if (layout.frames == 0) {
        return layout.end == Mp3Layout::End::CutShort ? layoutProblem(layout, bytes.size()) : "holds no MP3 frames";
    }
    return {};
}

/// The whole frames the walk found.
std::span<const std::uint8_t> framesOf(std::span<const std::uint8_t> bytes, const Mp3Layout& layout) {
    return bytes.subspan(layout.firstFrame, layout.endOffset - layout.firstFrame);
}

/// Frames of the mix format that `frames` at `rate` become.
std::size_t mixFrames(std::size_t frames, int rate) {
    return rate <= 0 ? frames : static_cast<std::size_t>(static_cast<double>(frames) * PcmFormat::kRate / rate);
}

}  // namespace

EffectBytes effectFromBytes(std::span<const std::uint8_t> bytes) {
    EffectBytes out;
    const Mp3Layout layout = walkMp3Frames(bytes);
    if (std::string no = refusal(bytes, layout); !no.empty()) {
        out.problem = no + kSilent;
        return out;
    }
    // The frame headers tell the length before anything is decoded.
    if (mixFrames(layout.decodedFrames, layout.sampleRate) > SoundLimits::kMaxEffectFrames) {
        out.problem =
            "lasts more than " + std::to_string(SoundLimits::kMaxEffectFrames / PcmFormat::kRate) + " s" + kSilent;
        return out;
    }
    // Only the frames the walk found whole go to the decoder: never a tag, a stray piece of a frame, or what
    // follows a damaged header.
    std::string error;
    out.sound = decodeMp3(framesOf(bytes, layout), SoundLimits::kMaxEffectFrames, error);
    if (!out.sound) {
        out.problem = error + kSilent;
    } else if (std::string problem = layoutProblem(layout, bytes.size()); !problem.empty()) {
        out.problem = problem + kInPart;
    } else if (!error.empty()) {
        out.problem = error + kInPart;
    }
    return out;
}

MusicBytes musicFromBytes(std::vector<std::uint8_t> bytes) {
    MusicBytes out;
    const Mp3Layout layout = walkMp3Frames(bytes);
    if (std::string no = refusal(bytes, layout); !no.empty()) {
        out.problem = no + kSilent;
        return out;
    }
    const std::string problem = layoutProblem(layout, bytes.size());
    bytes.resize(layout.endOffset);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(layout.firstFrame));
    std::string error;
    out.stream = Mp3Stream::open(std::move(bytes), error);
    if (!out.stream) {
        out.problem = error + kSilent;
    } else if (!problem.empty()) {
        out.problem = problem + kInPart;
    }
    return out;
}

}  // namespace engine
