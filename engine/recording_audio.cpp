// The recording audio backend: every call is kept with the director's virtual time.

#include "engine/recording_audio.h"

#include "engine/director.h"

namespace engine {

namespace {
AudioCall makeCall(const char* channel, const char* call) {
    AudioCall c;
    c.channel = channel;
    c.call = call;
    return c;
}
}  // namespace

void RecordingAudio::record(AudioCall c) {
    c.time = Director::instance().time();
    calls_.push_back(c);
    if (onCall) {
        onCall(calls_.back());
    }
}

void RecordingAudio::playMusic(const std::string& fileName, bool loop) {
    AudioCall c = makeCall("music", "play");
    c.file = fileName;
    c.loop = loop;
    record(std::move(c));
}

void RecordingAudio::pauseMusic() {
    record(makeCall("music", "pause"));
}

void RecordingAudio::resumeMusic() {
    record(makeCall("music", "resume"));
}

void RecordingAudio::stopMusic() {
    record(makeCall("music", "stop"));
}

void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    AudioCall c = makeCall("music", "volume");
    c.value = volume;
    record(std::move(c));
}

unsigned RecordingAudio::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    AudioCall c = makeCall("effect", "play");
    c.file = fileName;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    record(std::move(c));
    return nextId_++;
}

unsigned RecordingAudio::playTake(const std::string& voiceName, const MonoSound& /*take*/) {
    AudioCall c = makeCall("effect", "play");
    c.file = voiceName;
    c.take = true;
    record(std::move(c));
    return nextId_++;
}

void RecordingAudio::pauseAllEffects() {
    record(makeCall("effect", "pauseAll"));
}

void RecordingAudio::resumeAllEffects() {
    record(makeCall("effect", "resumeAll"));
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    AudioCall c = makeCall("effect", "volume");
    c.value = volume;
    record(std::move(c));
}

void RecordingAudio::end() {
    record(makeCall("effect", "end"));
}

std::vector<std::string> RecordingAudio::effectFiles() const {
    std::vector<std::string> files;
    for (const AudioCall& c : calls_) {
        if (c.channel == "effect" && c.call == "play") {
            files.push_back(c.file);
        }
    }
    return files;
}

}  // namespace engine
