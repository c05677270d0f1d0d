// The picture decoding worker: a queue of wished-for files, one thread, and the results waiting to be taken.

#include "engine/texture_preloader.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "engine/assets.h"
#include "engine/background_thread.h"

namespace engine {

PictureLoad loadPictureFile(const std::string& path, int maxSide) {
    PictureLoad load;
    const std::optional<std::vector<std::uint8_t>> bytes = readPlainFile(path);
    if (!bytes) {
        return load;  // Missing, or not a plain file
    }
    if (auto image = decodeImage(*bytes, maxSide, load.error)) {
        load.outcome = PictureLoad::Outcome::Decoded;
        load.image = std::move(*image);
        load.opaque = findOpaqueArea(load.image.rgba.data(), load.image.width, load.image.height);
    } else {
        load.outcome = PictureLoad::Outcome::Undecodable;
    }
    return load;
}

TexturePreloader::~TexturePreloader() {
    stop();
}

void TexturePreloader::wish(const std::vector<std::pair<std::string, std::string>>& pictures, int maxSide) {
#ifdef POMVILLA_SINGLE_THREAD
    static_cast<void>(pictures);
    static_cast<void>(maxSide);
    return;
#endif
    std::unordered_set<std::string> wanted;
    std::vector<std::pair<std::string, PictureLoad>> unwanted;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        rank_.clear();
        for (const auto& [name, path] : pictures) {
            if (!wanted.insert(name).second) {
                continue;
            }
            rank_.emplace(name, rank_.size());
            if (!isWorkingOn(name) && find(name) == results_.end()) {
                queue_.push_back(Job{name, path, maxSide});
            }
        }
        const auto kept = std::stable_partition(results_.begin(), results_.end(),
                                                [&wanted](const auto& kv) { return wanted.contains(kv.first); });
        unwanted.assign(std::make_move_iterator(kept), std::make_move_iterator(results_.end()));
        results_.erase(kept, results_.end());
        if (!workers_.empty()) {
            // A worker frees them: decoded pictures are megabytes, whose return to the system would otherwise
            // land on the frame that changes the wish (a screen opening).
            std::move(unwanted.begin(), unwanted.end(), std::back_inserter(toFree_));
            unwanted.clear();
        }
        recount();
        if (workers_.empty() && !queue_.empty()) {
            stopping_ = false;
            for (int i = 0; i < kWorkers; ++i) {
                workers_.emplace_back([this] { run(); });
            }
        }
    }
    wake_.notify_all();
}

std::optional<PictureLoad> TexturePreloader::take(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting on this name alone lets the call return while other pictures are still being
    // decoded.
    done_.wait(lock, [this, &name] { return !isWorkingOn(name); });
    if (const auto it = find(name); it != results_.end()) {
        PictureLoad load = std::move(it->second);
        results_.erase(it);
        recount();
        return load;
    }
    // Removing the queued job keeps a worker from repeating the decode the caller is about to do.
    std::erase_if(queue_, [&name](const Job& j) { return j.name == name; });
    return std::nullopt;
}

std::vector<std::pair<std::string, PictureLoad>> TexturePreloader::takeDecoded() {
    std::vector<std::pair<std::string, PictureLoad>> decoded;
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto failed = std::stable_partition(results_.begin(), results_.end(), [](const auto& r) {
        return r.second.outcome == PictureLoad::Outcome::Decoded;
    });
    if (failed == results_.begin()) {
        return decoded;  // called every frame: nothing taken, so no worker is woken for nothing
    }
    decoded.assign(std::make_move_iterator(results_.begin()), std::make_move_iterator(failed));
    results_.erase(results_.begin(), failed);
    recount();  // room for more: a worker paused on the held bytes goes on
    return decoded;
}

std::vector<std::pair<std::string, PictureLoad>>::iterator TexturePreloader::find(const std::string& name) {
    return std::find_if(results_.begin(), results_.end(), [&name](const auto& r) { return r.first == name; });
}

void TexturePreloader::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The byte limit has to end the wait as well, since paused workers would leave the queue
    // non-empty.
    done_.wait(lock, [this] { return (queue_.empty() || heldBytes_ >= kMaxHeldBytes) && working_.empty(); });
}

bool TexturePreloader::isWorkingOn(const std::string& name) const {
    return std::find(working_.begin(), working_.end(), name) != working_.end();
}

void TexturePreloader::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    workers_.clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    results_.clear();
    toFree_.clear();
    heldBytes_ = 0;
    stopping_ = false;
}

void TexturePreloader::recount() {
    heldBytes_ = 0;
    for (const auto& [name, load] : results_) {
        heldBytes_ += load.image.rgba.size();
    }
    // Held bytes may have fallen below the limit, so paused workers must check again.
    wake_.notify_all();
}

void TexturePreloader::run() {
    runThisThreadInBackground();  // decoding for a later screen never delays the frame being drawn
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // Paused while enough decoded pictures wait to be taken: decoding further ahead would only hold more
        // memory. A screen that needs a queued picture meanwhile decodes it itself.
        wake_.wait(lock,
                   [this] { return stopping_ || !toFree_.empty() || (!queue_.empty() && heldBytes_ < kMaxHeldBytes); });
        if (stopping_) {
            return;
        }
        if (freeDroppedUnlocked(toFree_, lock)) {
            continue;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        working_.push_back(job.name);
        lock.unlock();
        PictureLoad load = loadPictureFile(job.path, job.maxSide);
        lock.lock();
        std::erase(working_, job.name);
        if (!stopping_) {
            if (const auto it = find(job.name); it != results_.end()) {
                it->second = std::move(load);
            } else {
                // Kept in wish-list order, whichever worker finished first.
                const auto rankOf = [this](const std::string& n) {
                    const auto r = rank_.find(n);
                    return r != rank_.end() ? r->second : rank_.size();
                };
                const std::size_t mine = rankOf(job.name);
                const auto at = std::find_if(results_.begin(), results_.end(),
                                             [&](const auto& r) { return rankOf(r.first) > mine; });
                results_.emplace(at, job.name, std::move(load));
            }
            recount();
        }
        done_.notify_all();
    }
}

}  // namespace engine
