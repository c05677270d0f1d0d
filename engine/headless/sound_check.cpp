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

}  // namespace engine
