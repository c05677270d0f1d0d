// The process-wide audio slot; silent until a host installs a backend.

#include "engine/audio.h"

namespace engine {

namespace {

/// Plays nothing and remembers only the volumes.
class SilentAudio final : public AudioBackend {
public:
    void playMusic(const std::string& /*fileName*/, bool /*loop*/) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float volume) override { music_ = volume; }
    [[nodiscard]] float musicVolume() const override { return music_; }
    unsigned playEffect(const std::string& /*fileName*/, bool /*loop*/, float /*pitch*/, float /*pan*/,
                        float /*gain*/) override {
        return 0;
    }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float volume) override { effects_ = volume; }
    [[nodiscard]] float effectsVolume() const override { return effects_; }
    void end() override {}

private:
    float music_ = 1.0F;
    float effects_ = 1.0F;
};

std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudio>();
    return backend;
}

}  // namespace

AudioBackend& audio() {
    return *slot();
}

std::unique_ptr<AudioBackend> setAudio(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        backend = std::make_unique<SilentAudio>();
    }
    std::unique_ptr<AudioBackend> previous = std::move(slot());
    slot() = std::move(backend);
    return previous;
}

}  // namespace engine
