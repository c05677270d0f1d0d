// The engine's audio backend over its own mixer.

#include "engine/sound/mixer_audio.h"

#include <memory>
#include <utility>

#include "engine/name_ducking.h"
#include "engine/sound/take_pcm.h"

namespace engine {

// Shares one mixer between two threads: the device's callback pulls the mix while the game thread
// starts, pauses and stops sounds, and both take the same mutex around the mixer. Files are loaded
// and takes converted before the lock is taken, so the callback waits only for mixer calls. The
// device is started in the constructor's body, when all members exist, because a pull may come
// before start() returns. If it fails, later play calls still load but start nothing.
MixerAudio::MixerAudio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (device_ && !device_->start([this](std::int16_t* out, std::size_t frames) { pull(out, frames); })) {
        device_.reset();
        playing_ = false;
    }
}

MixerAudio::~MixerAudio() {
    // The device must stop before the members go: mutex_ and mixer_ are declared after device_, so
    // they would be destroyed first, while a pull could still be using them.
    end();
}

void MixerAudio::pull(std::int16_t* out, std::size_t frames) {
    const std::lock_guard lock(mutex_);
    mixer_.mix(out, frames);
}

void MixerAudio::playMusic(const std::string& fileName, bool loop) {
    std::unique_ptr<PcmStream> stream = bank_.music(fileName);  // read and opened outside the lock
    if (!playing_) {
        return;
    }
    // Declared outside the locked block so that the replaced stream is destroyed after the lock is
    // released. When the file gave no stream, the current music is still taken out, so the old
    // track does not play on.
    std::unique_ptr<PcmStream> old;
    {
        const std::lock_guard lock(mutex_);
        old = stream ? mixer_.setMusic(std::move(stream), loop) : mixer_.takeMusic();
    }
}

void MixerAudio::pauseMusic() {
    const std::lock_guard lock(mutex_);
    mixer_.pauseMusic();
}

void MixerAudio::resumeMusic() {
    const std::lock_guard lock(mutex_);
    mixer_.resumeMusic();
}

void MixerAudio::stopMusic() {
    // Declared before the lock, so it is destroyed after the lock is released.
    std::unique_ptr<PcmStream> old;
    const std::lock_guard lock(mutex_);
    old = mixer_.takeMusic();
}

void MixerAudio::setMusicVolume(float volume) {
    // The clamped value is kept for musicVolume(), which therefore needs no lock; the pulling
    // thread reads only the mixer's own copy.
    musicVolume_ = std::clamp(volume, 0.0F, 1.0F);
    const std::lock_guard lock(mutex_);
    mixer_.setMusicVolume(musicVolume_);
}

unsigned MixerAudio::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    std::shared_ptr<const PcmSound> sound = bank_.effect(fileName);  // decoded outside the lock
    if (!sound || !playing_) {
        return 0;
    }
    const std::lock_guard lock(mutex_);
    return mixer_.play({std::move(sound), loop, pitch, pan, gain, isNameVoice(fileName), isSpokenLine(fileName)});
}

unsigned MixerAudio::playTake(const std::string& voiceName, const MonoSound& take) {
    auto sound = std::make_shared<const PcmSound>(pcmFromTake(take));  // converted outside the lock
    // Tested after the conversion, so a take that converts to no samples also falls back to the
    // file. This comes before the playing_ check so that the file is loaded even when the backend
    // is silent.
    if (sound->samples.empty()) {
        return playEffect(voiceName, false, 1.0F, 0.0F, 1.0F);
    }
    if (!playing_) {
        return 0;
    }
    const std::lock_guard lock(mutex_);
    // a recorded name is in front too, and a recorded voice line gives way as the shipped one does
    return mixer_.play({std::move(sound), false, 1.0F, 0.0F, 1.0F, isNameVoice(voiceName), isSpokenLine(voiceName)});
}

void MixerAudio::preloadEffects(const std::vector<std::string>& fileNames) {
    bank_.preload(fileNames);
}

void MixerAudio::preloadMusic(const std::string& fileName) {
    bank_.preloadMusic(fileName);
}

void MixerAudio::pauseAllEffects() {
    const std::lock_guard lock(mutex_);
    mixer_.pauseAllEffects();
}

void MixerAudio::resumeAllEffects() {
    const std::lock_guard lock(mutex_);
    mixer_.resumeAllEffects();
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0F, 1.0F);
    const std::lock_guard lock(mutex_);
    mixer_.setEffectsVolume(effectsVolume_);
}

void MixerAudio::end() {
    if (device_) {
        // Called without holding mutex_: a pull in progress may need it to finish, and a stop()
        // that waits for that pull would then never return.
        device_->stop();
        device_.reset();
    }
    playing_ = false;
    std::unique_ptr<PcmStream> old;
    {
        // The device's pulls are over by now, but pull() is public and may be called from another
        // thread.
        const std::lock_guard lock(mutex_);
        mixer_.stopAllEffects();
        old = mixer_.takeMusic();
    }
    bank_.clear();
}

bool MixerAudio::isMusicPlaying() const {
    const std::lock_guard lock(mutex_);
    return mixer_.musicPlaying();
}

bool MixerAudio::isMusicPaused() const {
    const std::lock_guard lock(mutex_);
    return mixer_.musicPaused();
}

std::size_t MixerAudio::activeEffectCount() const {
    const std::lock_guard lock(mutex_);
    return mixer_.effectCount();
}

std::size_t MixerAudio::pausedEffectCount() const {
    const std::lock_guard lock(mutex_);
    return mixer_.pausedEffectCount();
}

std::optional<MixLevels> MixerAudio::effectLevels(unsigned id) const {
    // The result is a snapshot: the next pull can move the mix on as soon as the lock is released.
    const std::lock_guard lock(mutex_);
    return mixer_.effectLevels(id);
}

}  // namespace engine
