// Loading the sounds of recorded play calls.

#include "engine/headless/sound_check.h"

namespace engine {

void SoundCheck::heard(const AudioCall& call) {
    if (call.call != "play") {
        return;
    }
    if (call.channel == "music") {
        // Opening the stream reads the file and walks its frames; the stream goes at once.
        (void)bank_.music(call.file);
    } else {
        (void)bank_.effect(call.file);
    }
}

double SoundCheck::seconds(const std::string& file) {
    const auto sound = bank_.effect(file);
    return sound ? static_cast<double>(sound->frames()) / PcmFormat::kRate : -1.0;
}

}  // namespace engine
