// SDL2 capture: the device's callback appends samples; stop() closes the device and hands them over.

#include "engine/backends/sdl_capture.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace engine {

// Closing first means the device's callback can't run on a half-destroyed object.
SdlCapture::~SdlCapture() {
    close();
}

// Runs on SDL's audio thread. It appends what fits and drops the rest: at 48,000 Hz the limit is
// 480,000 samples, so with 479,500 held a block of 1,024 adds just 500.
void SdlCapture::heard(void* self, Uint8* stream, int len) {
    auto* capture = static_cast<SdlCapture*>(self);
    const auto count = static_cast<std::size_t>(len) / sizeof(float);
    const std::lock_guard<std::mutex> guard(capture->lock_);
    const auto limit = static_cast<std::size_t>(capture->rate_) * kMaxSeconds;
    // The min keeps this unsigned subtraction from wrapping round.
    const std::size_t room = limit - std::min(limit, capture->samples_.size());
    const std::size_t take = std::min(room, count);
    const std::size_t at = capture->samples_.size();
    capture->samples_.resize(at + take);
    std::memcpy(capture->samples_.data() + at, stream, take * sizeof(float));
}

// Returns an empty string on success, otherwise a sentence for the caller to show. A recording
// under way is closed and its samples are discarded.
std::string SdlCapture::start() {
    close();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogPriority::Warn, "capture", std::string("no audio: ") + SDL_GetError());
        return noMicrophoneSentence();
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlCapture::heard;
    want.userdata = this;
    SDL_AudioSpec have{};
    {
        const std::lock_guard<std::mutex> guard(lock_);
        samples_.clear();
    }
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        log(LogPriority::Warn, "capture", std::string("no microphone: ") + SDL_GetError());
        return noMicrophoneSentence();
    }
    // Only the frequency may differ from the request. The device opens paused, so the callback
    // sees this rate from its first block.
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

MonoSound SdlCapture::stop() {
    MonoSound sound;
    sound.rate = rate_;
    close();
    // Taken only after close(): closing waits for the callback, which itself needs this lock. The
    // swap leaves nothing for a second stop().
    const std::lock_guard<std::mutex> guard(lock_);
    sound.samples.swap(samples_);
    return sound;
}

void SdlCapture::close() {
    if (device_ != 0) {
        // Closing waits for the callback to finish, so nothing appends afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

}  // namespace engine
