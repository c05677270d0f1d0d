// The desktop microphone: with no capture device it is a plain sentence and no recording, and stopping hands
// back nothing; with SDL's dummy device a recording opens and closes cleanly.
#include "engine/backends/sdl_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SdlCapture, NoCaptureDeviceIsASentenceAndNoRecording) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        engine::SdlCapture mic;
        EXPECT_EQ(mic.start(), engine::noMicrophoneSentence());
        EXPECT_FALSE(mic.recording());
        EXPECT_TRUE(mic.stop().samples.empty());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlCapture, ARecordingOnTheDummyDeviceOpensAndCloses) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        engine::SdlCapture mic;
        const std::string started = mic.start();
        if (!started.empty()) {
            GTEST_SKIP() << "SDL's dummy driver offers no capture device here";
        }
        EXPECT_TRUE(mic.recording());
        const engine::MonoSound heard = mic.stop();
        EXPECT_FALSE(mic.recording());
        EXPECT_GT(heard.rate, 0);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
