// The recording audio backend: every call is kept with the director's virtual time.

#include "engine/recording_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/name_ducking.h"

namespace engine {

namespace {
// Fields not set here or by the caller keep AudioCall's defaults, such as pitch 1 and gain 1.
AudioCall makeCall(const char* channel, const char* call) {
    AudioCall c;
    c.channel = channel;
    c.call = call;
    return c;
}
}  // namespace

// Every backend call ends here, so the log order is the call order. The call is stored before
// onCall runs, and the reference passed to it lasts only until calls_ next changes.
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

// A negative `end` means the length has not been looked up yet, and a negative `pausedLeft` means
// the name is running. A 2 second name started at 10 ends at 12, or at 11 with pitch 2.
void RecordingAudio::settleNames(double now) {
    for (SoundingName& n : names_) {
        if (n.end < 0.0 && n.pausedLeft < 0.0) {
            const double seconds = soundSeconds ? soundSeconds(n.file) : -1.0;
            const double pitch = std::isfinite(n.pitch) && n.pitch > 0.0F ? n.pitch : 1.0F;
            // Without a usable length the name ends where it started, so the erase below drops it
            // at once.
            n.end = seconds > 0.0 ? n.start + seconds / pitch : n.start;
        }
    }
    // Paused names stay whatever their old end says; a running name whose end equals `now` is
    // gone.
    std::erase_if(names_, [now](const SoundingName& n) { return n.pausedLeft < 0.0 && n.end <= now; });
}

bool RecordingAudio::nameSounding() {
    settleNames(Director::instance().time());
    // After settling, every unpaused name left ends later than now, so not being paused is enough
    // to be sounding.
    return std::any_of(names_.begin(), names_.end(), [](const SoundingName& n) { return n.pausedLeft < 0.0; });
}

unsigned RecordingAudio::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    AudioCall c = makeCall("effect", "play");
    c.name = isNameVoice(fileName);
    // Tested before this call adds anything to names_, and a name is never ducked, even under
    // another name.
    c.ducked = !c.name && nameSounding();
    if (c.name) {
        // Its end is worked out from its length once the sound has been loaded (a looping name is taken to
        // speak once).
        names_.push_back({fileName, Director::instance().time(), pitch});
    }
    c.file = fileName;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    record(std::move(c));
    return nextId_++;
}

unsigned RecordingAudio::playTake(const std::string& voiceName, const MonoSound& take) {
    AudioCall c = makeCall("effect", "play");
    c.name = isNameVoice(voiceName);
    c.ducked = !c.name && nameSounding();
    if (c.name) {
        // A recorded name sounds for the take's own length, not the shipped voice's.
        const double now = Director::instance().time();
        // The end is given at once, so settleNames() never asks soundSeconds about a take.
        names_.push_back({voiceName, now, 1.0F, now + take.seconds()});
    }
    c.file = voiceName;
    c.take = true;
    record(std::move(c));
    return nextId_++;
}

void RecordingAudio::pauseAllEffects() {
    const double now = Director::instance().time();
    // Settling first gives each running name a known end after `now`, so the seconds left below
    // are positive and mark it as paused.
    settleNames(now);
    for (SoundingName& n : names_) {
        // A second pause leaves names that are already paused with the time they had.
        if (n.pausedLeft < 0.0) {
            n.pausedLeft = n.end - now;
        }
    }
    record(makeCall("effect", "pauseAll"));
}

void RecordingAudio::resumeAllEffects() {
    const double now = Director::instance().time();
    for (SoundingName& n : names_) {
        if (n.pausedLeft >= 0.0) {
            // A name due to end at 12 and paused at 11 has 1 second left; resumed at 20, it ends
            // at 21.
            n.end = now + n.pausedLeft;
            n.pausedLeft = -1.0;
        }
    }
    record(makeCall("effect", "resumeAll"));
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    AudioCall c = makeCall("effect", "volume");
    c.value = volume;
    record(std::move(c));
}

void RecordingAudio::end() {
    // Only the sounding names are forgotten; the recorded calls, volumes and id counter carry on.
    names_.clear();
    record(makeCall("effect", "end"));
}

std::vector<std::string> RecordingAudio::effectFiles() const {
    std::vector<std::string> files;
    for (const AudioCall& c : calls_) {
        // Takes are included, since playTake() records under the same channel and call.
        if (c.channel == "effect" && c.call == "play") {
            files.push_back(c.file);
        }
    }
    return files;
}

}  // namespace engine
