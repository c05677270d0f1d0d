/*
 * Plays one streamed music track and many overlapping sound effects through SDL_mixer, staying
 * silent when no device opens. Music streams from file bytes held for as long as it is loaded,
 * while effects are decoded whole, kept under a byte budget and started on a free channel. The
 * channel list mirrors the mixer's own channels and remembers the id and gain of the effect last
 * started on each. Almost everything depends on the open flag, which is set at the end of
 * construction and cleared last in end().
 */
#include "engine/backends/sdl_mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/wav_file.h"

namespace engine {
namespace {

constexpr const char* kTag = "audio";

/// 0..1 (times a gain) to the mixer's integer 0..128.
int mixerVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0F, 1.0F);
    return static_cast<int>(std::lround(clamped * static_cast<float>(MIX_MAX_VOLUME)));
}

/// Pan -1 (left) .. 1 (right) to the mixer's per-side levels; the centre leaves both sides at full level.
void applyPan(int channel, float pan) {
    const float p = std::clamp(pan, -1.0F, 1.0F);
    const auto left = static_cast<Uint8>(std::lround(255.0F * std::min(1.0F, 1.0F - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0F * std::min(1.0F, 1.0F + p)));
    Mix_SetPanning(channel, left, right);
}

}  // namespace

void SdlMixerAudio::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}
void SdlMixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

// Each early return leaves open_ false, which turns the playing calls into no-ops. The audio
// subsystem is shut down later only if it was started here, so other users of SDL audio keep
// theirs.
SdlMixerAudio::SdlMixerAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(LogPriority::Warn, kTag, std::string("no audio device, playing silently: ") + SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    // Not fatal: without MP3 support the device still opens and other formats can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log(LogPriority::Warn, kTag, std::string("MP3 decoding unavailable: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(LogPriority::Warn, kTag, std::string("cannot open the audio device, playing silently: ") + Mix_GetError());
        Mix_Quit();
        if (ownsAudioSubsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsAudioSubsystem_ = false;
        }
        return;
    }
    open_ = true;
    // Sized from what the mixer really allocated, so an index here is always a valid mixer
    // channel.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
    applyMusicVolume();
}

SdlMixerAudio::~SdlMixerAudio() {
    end();
}

// The current track stops before the new file is read, so a missing or undecodable file leaves
// silence and not the old music. A failing file is tried again on each call but logged only the
// first time.
void SdlMixerAudio::playMusic(const std::string& fileName, bool loop) {
    if (!open_) {
        return;
    }
    stopMusic();
    std::optional<std::vector<std::uint8_t>> bytes = readAsset(fileName);
    if (!bytes || bytes->empty()) {
        if (missing_.insert(fileName).second) {
            log(LogPriority::Warn, kTag, "music file missing: " + fileName);
        }
        return;
    }
    // The stream below reads this memory without copying it, so the bytes must stay in place until
    // the music is freed.
    musicBytes_ = std::move(*bytes);
    SDL_RWops* stream = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    // The 1 hands the stream to the mixer, which closes it even when loading fails.
    music_.reset(stream != nullptr ? Mix_LoadMUS_RW(stream, 1) : nullptr);
    if (!music_) {
        if (missing_.insert(fileName).second) {
            log(LogPriority::Warn, kTag, "cannot decode music " + fileName + ": " + Mix_GetError());
        }
        musicBytes_.clear();
        return;
    }
    // Set before playing, so the track starts at the right level.
    applyMusicVolume();
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 0) != 0) {
        log(LogPriority::Warn, kTag, "cannot play music " + fileName + ": " + Mix_GetError());
    }
}

void SdlMixerAudio::pauseMusic() {
    if (open_ && music_) {
        Mix_PauseMusic();
    }
}

void SdlMixerAudio::resumeMusic() {
    if (open_ && music_) {
        Mix_ResumeMusic();
    }
}

// Also clears a paused track, so resumeMusic() has nothing to resume afterwards.
void SdlMixerAudio::stopMusic() {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    music_.reset();  // before the bytes it streams from
    musicBytes_.clear();
}

// The value is stored even when the mixer is closed; only passing it on needs an open device.
void SdlMixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0F, 1.0F);
    applyMusicVolume();
}

void SdlMixerAudio::applyMusicVolume() const {
    // A volume too small for the mixer's integer scale becomes 0: the music goes on, silently, and comes back
    // at once when the volume is raised again.
    if (open_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

// Returns the decoded sound, loading it on first use, or null. Unlike music, a name that failed
// once is not read again. The cache owns the result, and a later trim may free it once it is no
// longer sounding.
Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& fileName) {
    if (auto it = chunks_.find(fileName); it != chunks_.end()) {
        // A running count of plays stands in for a clock: the lowest number is the sound unused
        // for longest.
        it->second.lastPlayed = ++plays_;
        return it->second.chunk.get();
    }
    if (missing_.contains(fileName)) {
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = readAsset(fileName);
    if (!bytes || bytes->empty()) {
        missing_.insert(fileName);
        log(LogPriority::Warn, kTag, "sound file missing: " + fileName);
        return nullptr;
    }
    // The chunk is decoded into its own buffer, so the file's bytes can go when loading is done.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) {
        missing_.insert(fileName);
        log(LogPriority::Warn, kTag, "cannot decode sound " + fileName + ": " + Mix_GetError());
        return nullptr;
    }
    // Room is made before the new sound is kept, so it is never the one let go.
    keptBytes_ += chunk->alen;
    trimSounds();
    chunks_.emplace(fileName, KeptSound{std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk), ++plays_});
    return chunk;
}

// A channel can still name its last chunk after finishing, so both tests are needed. Paused
// channels count as playing, which keeps their chunks from being freed.
bool SdlMixerAudio::isSounding(const Mix_Chunk* chunk) const {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        const int channel = static_cast<int>(ch);
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) {
            return true;
        }
    }
    return false;
}

// Drops the least recently played silent sounds until the total fits. With a budget of 100, sounds
// of 60 (older) and 30 kept and a new one of 50, the total of 140 falls to 80 by dropping the 60.
// The total may stay over budget when nothing more can go.
void SdlMixerAudio::trimSounds() {
    while (keptBytes_ > soundBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if ((oldest == chunks_.end() || it->second.lastPlayed < oldest->second.lastPlayed) &&
                !isSounding(it->second.chunk.get())) {
                oldest = it;
            }
        }
        if (oldest == chunks_.end()) {
            return;  // everything kept is sounding
        }
        keptBytes_ -= oldest->second.chunk->alen;
        chunks_.erase(oldest);
    }
}

void SdlMixerAudio::setSoundBudget(std::size_t bytes) {
    soundBudget_ = bytes;
    trimSounds();
}

// Returns a channel that is neither playing nor paused, or -1 when the mixer can't add more.
int SdlMixerAudio::freeChannel() {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (Mix_Playing(static_cast<int>(ch)) == 0) {
            return static_cast<int>(ch);
        }
    }
    // Every channel is busy: add as many again, so nothing that plays is cut off.
    const int wanted = std::max(kInitialChannels, static_cast<int>(channels_.size()) * 2);
    const int have = Mix_AllocateChannels(wanted);
    const std::size_t before = channels_.size();
    channels_.resize(static_cast<std::size_t>(have));
    // The first added channel has the old count as its index: growing from 16 to 32 would return
    // 16.
    return have > static_cast<int>(before) ? static_cast<int>(before) : -1;
}

// Returns an id for mixerEffectVolume(), or 0 if nothing plays. A pitch other than 1 is ignored,
// with one log line per object.
unsigned SdlMixerAudio::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    if (!open_) {
        return 0;
    }
    if (pitch != 1.0F && !pitchLogged_) {
        log(LogPriority::Info, kTag, "pitch changes are not supported; effects play at their recorded pitch");
        pitchLogged_ = true;
    }
    Mix_Chunk* chunk = chunkFor(fileName);
    if (chunk == nullptr) {
        return 0;
    }
    return playChunk(chunk, fileName, loop, pan, gain);
}

// Encodes the recording as WAV in memory so the mixer's loader converts it to the output format.
// If that fails, the effect named voiceName plays instead.
unsigned SdlMixerAudio::playTake(const std::string& voiceName, const MonoSound& take) {
    if (!open_) {
        return 0;
    }
    // Takes that finished sounding are let go; a take is played from memory once and not kept for the next time.
    std::erase_if(takes_, [this](const auto& kept) { return !isSounding(kept.get()); });
    const std::vector<std::uint8_t> bytes = encodeWav(take);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) {
        log(LogPriority::Warn, kTag, "cannot play the take of " + voiceName + ", the game's voice plays");
        return playEffect(voiceName, false, 1.0F, 0.0F, 1.0F);
    }
    // Owned before playing starts, since the mixer only borrows the chunk.
    takes_.emplace_back(chunk);
    return playChunk(chunk, voiceName, false, 0.0F, 1.0F);
}

unsigned SdlMixerAudio::playChunk(Mix_Chunk* chunk, const std::string& fileName, bool loop, float pan, float gain) {
    const int ch = freeChannel();
    if (ch < 0) {
        log(LogPriority::Warn, kTag, "no free mixing channel for " + fileName);
        return 0;
    }
    // Taken after freeChannel(), which may resize the list and move its elements.
    Channel& slot = channels_[static_cast<std::size_t>(ch)];
    // Gains above 1 are kept as given and clamped only with the effects volume applied: 1.5 plays
    // at 128 under full volume and at 96 under 0.5.
    slot.gain = std::max(0.0F, gain);
    slot.effectId = nextEffectId_++;
    if (nextEffectId_ == 0) {
        nextEffectId_ = 1;  // 0 means "did not play"
    }
    // Volume and pan go first, so the effect doesn't begin with the settings of the channel's
    // previous one.
    applyChannelVolume(ch);
    applyPan(ch, pan);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log(LogPriority::Warn, kTag, "cannot play " + fileName + ": " + Mix_GetError());
        // Clears the id so that it can't match a sound started on this channel by other means.
        slot.effectId = 0;
        return 0;
    }
    return slot.effectId;
}

void SdlMixerAudio::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void SdlMixerAudio::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

// Reaches effects already sounding, each scaled by its own gain.
void SdlMixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0F, 1.0F);
    if (open_) {
        for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
            applyChannelVolume(static_cast<int>(ch));
        }
    }
}

void SdlMixerAudio::applyChannelVolume(int channel) const {
    const Channel& slot = channels_[static_cast<std::size_t>(channel)];
    Mix_Volume(channel, mixerVolume(effectsVolume_ * slot.gain));
}

// Channels and music are halted before their data is freed, and both before the mixer closes.
// stopMusic() does nothing once open_ is false, so that flag changes last. A second call, such as
// the destructor's after an explicit end(), returns at once.
void SdlMixerAudio::end() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    stopMusic();
    chunks_.clear();
    takes_.clear();
    keptBytes_ = 0;
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
    }
    open_ = false;
}

// Stays true while the music is paused, because the mixer counts paused music as playing;
// isMusicPaused() tells the two apart.
bool SdlMixerAudio::isMusicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic() != 0;
}

bool SdlMixerAudio::isMusicPaused() const {
    return open_ && music_ && Mix_PausedMusic() != 0;
}

// Passing -1 reads the level without changing it.
int SdlMixerAudio::mixerMusicVolume() const {
    return open_ ? Mix_VolumeMusic(-1) : 0;
}

// Includes paused effects, so this is never less than pausedEffectCount() for the same state.
int SdlMixerAudio::activeEffectCount() const {
    if (!open_) {
        return 0;
    }
    return Mix_Playing(-1);
}

int SdlMixerAudio::pausedEffectCount() const {
    if (!open_) {
        return 0;
    }
    return Mix_Paused(-1);
}

// Gives the level from 0 to 128, or -1 when the effect is no longer playing. An id stays in its
// slot after the sound ends, hence the extra playing test.
int SdlMixerAudio::mixerEffectVolume(unsigned id) const {
    if (!open_ || id == 0) {
        return -1;
    }
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].effectId == id && Mix_Playing(static_cast<int>(ch)) != 0) {
            return Mix_Volume(static_cast<int>(ch), -1);
        }
    }
    return -1;
}

}  // namespace engine
