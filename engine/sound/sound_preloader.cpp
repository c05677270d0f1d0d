// The sound decoding worker: a queue of wished-for files, one thread, and the results waiting to be taken.

#include "engine/sound/sound_preloader.h"

#include <algorithm>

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
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto wanted = [&fileNames](const std::string& name) {
            return std::find(fileNames.begin(), fileNames.end(), name) != fileNames.end();
        };
        std::erase_if(results_, [&wanted](const auto& r) { return !wanted(r.first); });
        queue_.clear();
        for (const std::string& name : fileNames) {
            if (!holds(name)) {
                queue_.push_back(name);
            }
        }
        if (!worker_.joinable() && !queue_.empty()) {
            stopping_ = false;
            worker_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_all();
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
    done_.wait(lock, [this] { return (queue_.empty() || results_.size() >= kMaxHeld) && working_.empty(); });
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
    stopping_ = false;
}

void SoundPreloader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // Waits while enough decoded sounds are untaken: decoding further ahead would only hold more memory.
        wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && results_.size() < kMaxHeld); });
        if (stopping_) {
            return;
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
