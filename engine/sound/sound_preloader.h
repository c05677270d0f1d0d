#pragma once
// Decoding effects and voices ahead on a worker thread, so that the first play of a sound that a scene change
// brings (a game's intro voice, the popup's opening sound) finds it decoded, and opening the next screen's music
// there, so that the change does not read and open it.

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

/// What reading and opening one music file gave: its bytes could not be read (`readable` false, `why` says why),
/// or the stream the decoder opened on them.
struct MusicLoad {
    bool readable = false;
    std::string why;
    MusicBytes opened;
};

/// Reads the asset `fileName` within the music bound and opens it as a stream. Logs nothing; with `reportRead`
/// false the read is not reported to the asset read hook, so it is safe on any thread.
[[nodiscard]] MusicLoad loadMusicFile(const std::string& fileName, bool reportRead);

/// Reads the asset `fileName` within the effect bound and decodes it. Logs nothing. With `reportRead` false the
/// read is not reported to the asset read hook, so it is safe on any thread (the taker reports it).
[[nodiscard]] EffectLoad loadEffectFile(const std::string& fileName, bool reportRead);

/// One worker thread that decodes the effects it is asked for, in order, and keeps each result until it is
/// taken; a music file wished for is opened before them, and its stream kept until it is taken. The result does not
/// depend on where it was decoded, so decoding ahead changes when the work is done, never what plays or what is logged
/// (the bank logs when a sound is first asked for).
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
    /// The music to open next (one at a time): replaces an earlier music wish and its untaken stream unless it
    /// names the same file. Starts the worker if needed.
    void wishMusic(const std::string& fileName);
    /// The opened music `fileName`: waits while the worker is opening it; nullopt when it was not wished for or
    /// not started yet (the wish is then dropped, and the caller opens it itself).
    std::optional<MusicLoad> takeMusic(const std::string& fileName);
    /// True while `fileName` is queued, being decoded or decoded and untaken.
    [[nodiscard]] bool isWished(const std::string& fileName) const;
    /// Waits until every wished-for sound is decoded or the worker waits for results to be taken.
    void waitUntilIdle();
    /// Drops every wish and result and stops the worker (the next wish starts it again).
    void stop();

private:
    void run();
    void startWorker();                                           // mutex held
    [[nodiscard]] bool holds(const std::string& fileName) const;  // mutex held
    [[nodiscard]] bool hasWork() const;                           // mutex held

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, a result taken, or stop
    std::condition_variable done_;  // a sound finished
    std::deque<std::string> queue_;
    std::string working_;  // the sound being decoded, empty when none
    std::vector<std::pair<std::string, EffectLoad>> results_;
    std::vector<std::pair<std::string, EffectLoad>> toFree_;  // dropped by a wish, freed by the worker
    std::string musicWish_;                                   // the music to open, empty when none
    bool openingMusic_ = false;                               // the worker is opening musicWish_
    std::optional<MusicLoad> musicResult_;                    // musicWish_ opened, untaken
    std::thread worker_;
    bool stopping_ = false;
};

}  // namespace engine
