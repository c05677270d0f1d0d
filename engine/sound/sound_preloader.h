#pragma once
// Decoding effects and voices ahead on a worker thread, so that the first play of a sound that a scene change
// brings (a game's intro voice, the popup's opening sound) finds it decoded.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/sound/sound_bytes.h"

namespace engine {

/// What reading and decoding one effect file gave: its bytes could not be read (`readable` false, `why` says
/// why), or what the decoder made of them.
struct EffectLoad {
    bool readable = false;
    std::string why;
    EffectBytes loaded;
};

/// Reads the asset `fileName` within the effect bound and decodes it. Logs nothing. With `reportRead` false the
/// read is not reported to the asset read hook, so it is safe on any thread (the taker reports it).
[[nodiscard]] EffectLoad loadEffectFile(const std::string& fileName, bool reportRead);

/// One worker thread that decodes the effects it is asked for, in order, and keeps each result until it is
/// taken. The result does not depend on where it was decoded, so decoding ahead changes when the work is done,
/// never what plays or what is logged (the bank logs when a sound is first asked for).
class SoundPreloader {
public:
    /// Results held at most; the worker waits while this many are untaken.
    static constexpr std::size_t kMaxHeld = 12;
    SoundPreloader() = default;
    ~SoundPreloader();
    SoundPreloader(const SoundPreloader&) = delete;
    SoundPreloader& operator=(const SoundPreloader&) = delete;
    SoundPreloader(SoundPreloader&&) = delete;
    SoundPreloader& operator=(SoundPreloader&&) = delete;

    /// The sounds to decode next, most wanted first. Replaces the list before: results and queued sounds that it
    /// no longer names are dropped. Starts the worker if needed.
    void wish(const std::vector<std::string>& fileNames);
    /// The result for `fileName`: waits while the worker is decoding it; nullopt when it was never asked for or not
    /// started yet (it is then taken off the queue, and the caller decodes it itself).
    std::optional<EffectLoad> take(const std::string& fileName);
    /// True while `fileName` is queued, being decoded or decoded and untaken.
    [[nodiscard]] bool isWished(const std::string& fileName) const;
    /// Waits until every wished-for sound is decoded or the worker waits for results to be taken.
    void waitUntilIdle();
    /// Drops every wish and result and stops the worker (the next wish starts it again).
    void stop();

private:
    void run();
    [[nodiscard]] bool holds(const std::string& fileName) const;  // mutex held

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, a result taken, or stop
    std::condition_variable done_;  // a sound finished
    std::deque<std::string> queue_;
    std::string working_;  // the sound being decoded, empty when none
    std::vector<std::pair<std::string, EffectLoad>> results_;
    std::thread worker_;
    bool stopping_ = false;
};

}  // namespace engine
