// SDL's audio device pulling the engine's mix.

#include "engine/backends/sdl_audio_device.h"

#include <SDL.h>

#include <string>

#include "engine/backends/alsa_messages.h"
#include "engine/log.h"
#include "engine/sound/pcm_sound.h"

namespace engine {

namespace {
constexpr const char* kTag = "audio";
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    stop();
}

bool SdlAudioDevice::start(Pull pull) {
    stop();
    routeAlsaMessagesToLog();  // before SDL loads ALSA, which would write to standard error
    const AlsaMessageSummary summary;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(LogPriority::Warn, kTag, std::string("no audio device, playing silently: ") + SDL_GetError());
            return false;
        }
        ownsSubsystem_ = true;
    }
    pull_ = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = PcmFormat::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = PcmFormat::kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No change allowed: SDL converts the mix format to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log(LogPriority::Warn, kTag, std::string("cannot open the audio device, playing silently: ") + SDL_GetError());
        stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a fill under way
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    pull_ = nullptr;
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / PcmFormat::kFrameBytes;
    device->pull_(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace engine
