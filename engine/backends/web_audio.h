#pragma once
// The web audio backend: the browser's Web Audio graph (one looping music channel, freely overlapping effects),
// its own decoder for the mp3 files. The graph lives in web_audio.js; this class forwards the engine's calls.

#include <string>
#include <unordered_set>

#include "engine/audio.h"

namespace engine {

/// Plays music and effects in the page's audio context. Files are read by bare name from the engine's asset
/// root, decoded once by the browser and kept; one still on its way plays once it arrives. Decoding is asynchronous: a
/// sound asked for before its file is decoded starts as soon as it is, unless it was stopped or paused meanwhile. A
/// missing or undecodable file is logged once and stays silent. Volumes are 0..1; a tiny positive volume keeps the
/// music playing inaudibly.
class WebAudio final : public AudioBackend {
public:
    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    WebAudio(WebAudio&&) = delete;
    WebAudio& operator=(WebAudio&&) = delete;

    void playMusic(const std::string& fileName, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) override;
    /// Plays a kept take from its samples, as the voice `voiceName` would play.
    unsigned playTake(const std::string& voiceName, const MonoSound& take) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }
    void end() override;

private:
    /// The file's path under the asset root, or empty (logged once) when it is not a bare name or is missing. A
    /// file the page is still fetching has its path (the sound starts once it is in); one the page has given
    /// up on is empty, and the page's own line has said so.
    std::string pathOf(const std::string& fileName, const char* what);

    bool ended_ = false;
    float musicVolume_ = 1.0F;
    float effectsVolume_ = 1.0F;
    std::unordered_set<std::string> missing_;  // files already reported
};

}  // namespace engine
