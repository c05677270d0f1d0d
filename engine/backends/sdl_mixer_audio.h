#pragma once
// The desktop audio backend: SDL2_mixer with one looping music channel and freely overlapping effects.

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio.h"

namespace engine {

/// Plays music and effects through SDL2_mixer. Files are read by bare name through the engine's asset root.
/// When the audio device cannot be opened the backend logs one line and stays silent, keeping its volumes.
/// Volumes are 0..1; a tiny positive music volume keeps the music playing (inaudibly) rather than stopping it.
/// Effects are decoded once and kept for the next time they play, within a budget of decoded bytes: beyond it
/// the sounds played longest ago go first (never one that is sounding), so a long session through every level's
/// names does not keep every name decoded.
class SdlMixerAudio final : public AudioBackend {
public:
    /// Effects that can sound at once before more mixing channels are allocated.
    static constexpr int kInitialChannels = 32;
    /// Decoded bytes of kept effects (about 24 s of the device's 16-bit stereo at 44.1 kHz; a game's twelve names
    /// take about 2 MiB).
    static constexpr std::size_t kDefaultSoundBudgetBytes = std::size_t{4} * 1024 * 1024;

    /// Opens the audio device (initialising SDL's audio subsystem if needed).
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;
    SdlMixerAudio(SdlMixerAudio&&) = delete;
    SdlMixerAudio& operator=(SdlMixerAudio&&) = delete;

    void playMusic(const std::string& fileName, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) override;
    unsigned playTake(const std::string& voiceName, const MonoSound& take) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }
    void end() override;

    /// True while the device is open (false when it could not be opened or after end()).
    [[nodiscard]] bool isOpen() const { return open_; }
    /// True while music is loaded and playing or paused on the music channel.
    [[nodiscard]] bool isMusicPlaying() const;
    [[nodiscard]] bool isMusicPaused() const;
    /// The mixer's integer music volume (0..128) currently applied.
    [[nodiscard]] int mixerMusicVolume() const;
    /// Effects currently sounding or paused.
    [[nodiscard]] int activeEffectCount() const;
    [[nodiscard]] int pausedEffectCount() const;
    /// The mixer's integer volume (0..128) of the channel that plays effect `id`, or -1 if it is not playing.
    [[nodiscard]] int mixerEffectVolume(unsigned id) const;
    [[nodiscard]] int channelCount() const { return static_cast<int>(channels_.size()); }

    /// Sets the decoded bytes kept; sounds beyond it are let go at once where none of them is sounding.
    void setSoundBudget(std::size_t bytes);
    [[nodiscard]] std::size_t soundBudget() const { return soundBudget_; }
    /// Effects kept decoded, and their decoded bytes.
    [[nodiscard]] std::size_t keptSoundCount() const { return chunks_.size(); }
    [[nodiscard]] std::size_t keptSoundBytes() const { return keptBytes_; }
    [[nodiscard]] bool keepsSound(const std::string& fileName) const { return chunks_.contains(fileName); }

private:
    /// What one mixing channel plays now.
    struct Channel {
        unsigned effectId = 0;
        float gain = 1.0F;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    /// A decoded effect and when it was last asked to play.
    struct KeptSound {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        std::uint64_t lastPlayed = 0;  // a count of plays, not time
    };

    Mix_Chunk* chunkFor(const std::string& fileName);
    /// Plays a decoded sound on a free channel; returns its effect id, 0 if it could not play.
    unsigned playChunk(Mix_Chunk* chunk, const std::string& fileName, bool loop, float pan, float gain);
    /// Lets go of the sounds played longest ago, none of them sounding now, until the rest fit the budget.
    void trimSounds();
    [[nodiscard]] bool isSounding(const Mix_Chunk* chunk) const;
    void applyMusicVolume() const;
    void applyChannelVolume(int channel) const;
    /// A channel free to play a new effect, allocating more channels when all are busy; -1 if none.
    int freeChannel();

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    float musicVolume_ = 1.0F;
    float effectsVolume_ = 1.0F;
    std::unique_ptr<Mix_Music, MusicDeleter> music_;
    std::vector<std::uint8_t> musicBytes_;  // the music streams from this memory while it plays
    std::unordered_map<std::string, KeptSound> chunks_;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> takes_;  // kept takes playing now
    std::size_t keptBytes_ = 0;
    std::size_t soundBudget_ = kDefaultSoundBudgetBytes;
    std::uint64_t plays_ = 0;
    std::unordered_set<std::string> missing_;  // files already reported as missing or undecodable
    bool pitchLogged_ = false;
    std::vector<Channel> channels_;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
