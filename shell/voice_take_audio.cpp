// Sends a shipped voice's play to its kept take when there is one to play.

#include "shell/voice_take_audio.h"

#include "engine/audio.h"
#include "shell/voice_takes.h"

void playEffectOrTake(const std::string& fileName) {
    // Only voices can have takes; every other sound never looks at the voices folder.
    if (fileName.rfind("Lang_", 0) == 0) {
        if (auto take = voiceTakes().takeToPlay(fileName)) {
            (void)engine::audio().playTake(fileName, *take);
            return;
        }
    }
    (void)engine::audio().playEffect(fileName, false, 1.0F, 0.0F, 1.0F);
}
