// Export and import of kept takes through a folder.

#include "shell/voice_transfer.h"

#include <cstdlib>

#include "engine/wav_file.h"
#include "shell/settings.h"

namespace {

std::string recordings(int n) {
    return std::to_string(n) + (n == 1 ? " recording" : " recordings");
}

}  // namespace

std::string exportFolder() {
    if (const char* dir = std::getenv("POMVILLA_VOICES_EXPORT"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/Pomvilla voices";
}

TransferOutcome exportTakes(VoiceTakes& takes, engine::FileStore& to) {
    TransferOutcome out;
    std::string failure;
    for (const VoiceWord& w : voiceWords(whichLanguage)) {
        if (!takes.has(w)) {
            continue;
        }
        const std::optional<engine::MonoSound> take = takes.storedTake(w);
        std::string why = take ? to.writeWhole(w.take, engine::encodeWav(*take)) : "A recording could not be read.";
        if (why.empty()) {
            ++out.moved;
        } else {
            ++out.refused;
            failure = why;
        }
    }
    out.sentence = "Exported " + recordings(out.moved) + " to " + to.folder() + ".";
    if (out.refused > 0) {
        out.sentence += " " + recordings(out.refused) + " could not be exported: " + failure;
    }
    return out;
}

TransferOutcome importTakes(VoiceTakes& takes, const engine::FileStore& from) {
    TransferOutcome out;
    for (const VoiceWord& w : voiceWords(whichLanguage)) {
        if (!from.exists(w.take)) {
            continue;
        }
        const engine::StoredFile file = from.read(w.take, engine::kMaxWavBytes);
        const engine::WavReadResult wav = file.ok() ? engine::decodeWav(file.bytes) : engine::WavReadResult{};
        if (!file.ok() || !wav.ok() || !takes.keep(w, wav.sound).done) {
            ++out.refused;
            continue;
        }
        ++out.moved;
    }
    out.sentence = "Imported " + recordings(out.moved) + " from " + from.folder() + ".";
    if (out.refused > 0) {
        out.sentence += " " + std::to_string(out.refused) + (out.refused == 1 ? " file" : " files") +
                        " could not be used and " + (out.refused == 1 ? "was" : "were") + " left out.";
    }
    return out;
}
