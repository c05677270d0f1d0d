// The sound decoding worker: a queue of wished-for files, one thread, and the results waiting to be taken.

#include "engine/sound/sound_preloader.h"

#include <algorithm>
#include <iterator>

#include "engine/background_thread.h"
#include "engine/sound/sound_file.h"
#include "engine/sound/sound_limits.h"

namespace engine {

EffectLoad loadEffectFile(const std::string& fileName, bool reportRead) {
    EffectLoad load;
    const auto bytes = reportRead ? readSoundFile(fileName, SoundLimits::kMaxEffectFileBytes, load.why)
                                  : readSoundFileUnreported(fileName, SoundLimits::kMaxEffectFileBytes, load.why);
    if (bytes) {
        load.readable = true;
        load.loaded = effectFromBytes(*bytes);
    }
    return load;
}

MusicLoad loadMusicFile(const std::string& fileName, bool reportRead) {
    MusicLoad load;
    auto bytes = reportRead ? readSoundFile(fileName, SoundLimits::kMaxMusicFileBytes, load.why)
                            : readSoundFileUnreported(fileName, SoundLimits::kMaxMusicFileBytes, load.why);
    if (bytes) {
        load.readable = true;
        load.opened = musicFromBytes(std::move(*bytes));
    }
    return load;
}

SoundPreloader::~SoundPreloader() {
    stop();
}

bool SoundPreloader::holds(const std::string& fileName) const {
    return working_ == fileName || std::find(queue_.begin(), queue_.end(), fileName) != queue_.end() ||
           std::any_of(results_.begin(), results_.end(), [&fileName](const auto& r) { return r.first == fileName; });
}

bool SoundPreloader::isWished(const std::string& fileName) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return holds(fileName);
}

void SoundPreloader::wish(const std::vector<std::string>& fileNames) {
    std::vector<std::pair<std::string, EffectLoad>> unwanted;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto wanted = [&fileNames](const std::string& name) {
            return std::find(fileNames.begin(), fileNames.end(), name) != fileNames.end();
        };
        const auto kept = std::stable_partition(results_.begin(), results_.end(),
                                                [&wanted](const auto& r) { return wanted(r.first); });
        unwanted.assign(std::make_move_iterator(kept), std::make_move_iterator(results_.end()));
        results_.erase(kept, results_.end());
        if (worker_.joinable()) {
            // The worker frees them: a decoded sound is hundreds of kilobytes, whose return to the system
            // would otherwise land on the frame that changes the wish (a screen opening).
            std::move(unwanted.begin(), unwanted.end(), std::back_inserter(toFree_));
            unwanted.clear();
        }
        queue_.clear();
        for (const std::string& name : fileNames) {
            if (!holds(name)) {
                queue_.push_back(name);
            }
        }
        if (!queue_.empty()) {
            startWorker();
        }
    }
    wake_.notify_all();
}

void SoundPreloader::startWorker() {
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { run(); });
    }
}

bool SoundPreloader::hasWork() const {
    return !toFree_.empty() || (!musicWish_.empty() && !openingMusic_ && !musicResult_) ||
           (!queue_.empty() && results_.size() < kMaxHeld);
}

void SoundPreloader::wishMusic(const std::string& fileName) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (fileName == musicWish_) {
            return;
        }
        // A stream being opened for the old wish is let go when the worker sees the wish has changed.
        musicWish_ = fileName;
        musicResult_.reset();
        if (!musicWish_.empty()) {
            startWorker();
        }
    }
    wake_.notify_all();
}

std::optional<MusicLoad> SoundPreloader::takeMusic(const std::string& fileName) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (fileName != musicWish_) {
        return std::nullopt;
    }
    done_.wait(lock, [this] { return !openingMusic_; });
    std::optional<MusicLoad> load = std::move(musicResult_);
    musicResult_.reset();
    musicWish_.clear();  // opened once: a later play of the same music reads it again
    return load;
}

std::optional<EffectLoad> SoundPreloader::take(const std::string& fileName) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this, &fileName] { return working_ != fileName; });
    const auto it =
        std::find_if(results_.begin(), results_.end(), [&fileName](const auto& r) { return r.first == fileName; });
    if (it == results_.end()) {
        std::erase(queue_, fileName);
        return std::nullopt;
    }
    EffectLoad load = std::move(it->second);
    results_.erase(it);
    lock.unlock();
    wake_.notify_all();  // room for one more result
    return load;
}

void SoundPreloader::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] {
        return (queue_.empty() || results_.size() >= kMaxHeld) && working_.empty() && !openingMusic_ &&
               (musicWish_.empty() || musicResult_);
    });
}

void SoundPreloader::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    results_.clear();
    toFree_.clear();
    musicWish_.clear();
    musicResult_.reset();
    stopping_ = false;
}

void SoundPreloader::run() {
    runThisThreadInBackground();  // decoding for a later screen never delays the frame being drawn
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // Waits while enough decoded sounds are untaken: decoding further ahead would only hold more memory.
        wake_.wait(lock, [this] { return stopping_ || hasWork(); });
        if (stopping_) {
            return;
        }
        if (freeDroppedUnlocked(toFree_, lock)) {
            continue;
        }
        if (!musicWish_.empty() && !openingMusic_ && !musicResult_) {
            // The music first: it starts with the change, the effects only when they are played.
            const std::string name = musicWish_;
            openingMusic_ = true;
            lock.unlock();
            MusicLoad load = loadMusicFile(name, false);
            lock.lock();
            openingMusic_ = false;
            if (!stopping_ && name == musicWish_) {
                musicResult_ = std::move(load);
            }
            done_.notify_all();
            continue;
        }
        working_ = std::move(queue_.front());
        queue_.pop_front();
        const std::string name = working_;
        lock.unlock();
        EffectLoad load = loadEffectFile(name, false);
        lock.lock();
        working_.clear();
        if (!stopping_) {
            results_.emplace_back(name, std::move(load));
        }
        done_.notify_all();
    }
}

}  // namespace engine
