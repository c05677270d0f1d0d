// Loading sounds: bounded reads, recognition from the bytes, decoding, the kept effects and one line a file.

#include "engine/sound/sound_bank.h"

#include "engine/log.h"
#include "engine/sound/mp3_decoder.h"
#include "engine/sound/mp3_frames.h"
#include "engine/sound/sound_file.h"
#include "engine/sound/sound_format.h"

namespace engine {

namespace {

constexpr const char* kTag = "audio";
constexpr const char* kSilent = ": silent";
constexpr const char* kInPart = ": plays what decodes";

/// The problem a walk over the frames found, as the end of a log line, or empty when the frames are whole.
std::string layoutProblem(const Mp3Layout& layout, std::size_t fileBytes) {
    const std::string where = " at byte " + std::to_string(layout.endOffset) + " of " + std::to_string(fileBytes);
    switch (layout.end) {
        case Mp3Layout::End::Clean:
            return {};
        case Mp3Layout::End::CutShort:
            if (layout.endOffset == fileBytes) {
                return "is cut short: " + std::to_string(layout.frames) + " of the " +
                       std::to_string(layout.declaredFrames + 1) + " frames its first frame counts";
            }
            return "is cut short" + where;
        case Mp3Layout::End::Damaged:
            return "is damaged" + where;
        case Mp3Layout::End::NoFrames:
            return "holds no MP3 frames";
    }
    return {};
}

/// Why bytes read from a sound file cannot be played at all (empty when they can be tried).
std::string refusal(const std::vector<std::uint8_t>& bytes, const Mp3Layout& layout) {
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

/// Frames of the mix format that `frames` at `rate` become.
std::size_t mixFrames(std::size_t frames, int rate) {
    return rate <= 0 ? frames : static_cast<std::size_t>(static_cast<double>(frames) * PcmFormat::kRate / rate);
}

}  // namespace

void SoundBank::report(const char* kind, const std::string& fileName, const std::string& what) {
    if (reported_.insert(fileName).second) {
        log(LogPriority::Error, kTag, std::string(kind) + " \"" + fileName + "\" " + what);
    }
}

void SoundBank::refuse(const char* kind, const std::string& fileName, const std::string& why) {
    refused_.insert(fileName);
    report(kind, fileName, why + kSilent);
}

std::shared_ptr<const PcmSound> SoundBank::effect(const std::string& fileName) {
    if (auto it = kept_.find(fileName); it != kept_.end()) {
        it->second.lastAsked = ++asks_;
        return it->second.sound;
    }
    if (refused_.contains(fileName)) {
        return nullptr;
    }
    std::string why;
    const auto bytes = readSoundFile(fileName, SoundLimits::kMaxEffectFileBytes, why);
    if (!bytes) {
        refuse("sound", fileName, why);
        return nullptr;
    }
    const Mp3Layout layout = walkMp3Frames(*bytes);
    if (std::string no = refusal(*bytes, layout); !no.empty()) {
        refuse("sound", fileName, no);
        return nullptr;
    }
    // The frame headers tell the length before anything is decoded.
    if (mixFrames(layout.decodedFrames, layout.sampleRate) > SoundLimits::kMaxEffectFrames) {
        refuse("sound", fileName,
               "lasts more than " + std::to_string(SoundLimits::kMaxEffectFrames / PcmFormat::kRate) + " s");
        return nullptr;
    }
    std::string error;
    std::optional<PcmSound> decoded = decodeMp3(*bytes, SoundLimits::kMaxEffectFrames, error);
    if (!decoded) {
        refuse("sound", fileName, error);
        return nullptr;
    }
    if (std::string problem = layoutProblem(layout, bytes->size()); !problem.empty()) {
        report("sound", fileName, problem + kInPart);
    } else if (!error.empty()) {
        report("sound", fileName, error + kInPart);
    }
    auto sound = std::make_shared<const PcmSound>(std::move(*decoded));
    // Room is made before the new sound is kept, so it is never the one let go.
    keptBytes_ += sound->bytes();
    trim();
    kept_.emplace(fileName, Kept{sound, ++asks_});
    return sound;
}

std::unique_ptr<PcmStream> SoundBank::music(const std::string& fileName) {
    if (refused_.contains(fileName)) {
        return nullptr;
    }
    std::string why;
    auto bytes = readSoundFile(fileName, SoundLimits::kMaxMusicFileBytes, why);
    if (!bytes) {
        refuse("music", fileName, why);
        return nullptr;
    }
    const Mp3Layout layout = walkMp3Frames(*bytes);
    if (std::string no = refusal(*bytes, layout); !no.empty()) {
        refuse("music", fileName, no);
        return nullptr;
    }
    const std::string problem = layoutProblem(layout, bytes->size());
    std::string error;
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(std::move(*bytes), error);
    if (!stream) {
        refuse("music", fileName, error);
        return nullptr;
    }
    if (!problem.empty()) {
        report("music", fileName, problem + kInPart);
    }
    return stream;
}

void SoundBank::trim() {
    while (keptBytes_ > budget_) {
        auto oldest = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->second.sound.use_count() == 1 &&
                (oldest == kept_.end() || it->second.lastAsked < oldest->second.lastAsked)) {
                oldest = it;
            }
        }
        if (oldest == kept_.end()) {
            return;  // everything kept is held elsewhere
        }
        keptBytes_ -= oldest->second.sound->bytes();
        kept_.erase(oldest);
    }
}

void SoundBank::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void SoundBank::clear() {
    kept_.clear();
    keptBytes_ = 0;
}

}  // namespace engine
