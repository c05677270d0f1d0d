#pragma once
// Decoding pictures ahead on a worker thread, so that a screen built later finds them ready.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/image_decode.h"
#include "engine/opaque_area.h"

namespace engine {

/// What reading and decoding one picture file gave: the pixels, or why there are none.
struct PictureLoad {
    enum class Outcome : std::uint8_t { Decoded, Missing, Undecodable };
    Outcome outcome = Outcome::Missing;
    DecodedImage image;  // when Decoded
    PixelBox opaque;     // when Decoded: the picture's opaque box (findOpaqueArea)
    std::string error;   // the decoder's reason when Undecodable
};

/// Reads and decodes the picture file at `path` (a full path), refusing pictures with a side above `maxSide`
/// before decoding them. Logs nothing; safe on any thread.
PictureLoad loadPictureFile(const std::string& path, int maxSide);

/// Two worker threads that decode the pictures they are asked for, in order, and keep each result until it is
/// taken. Asking again replaces the wish list: pictures no longer wished for are dropped, queued or done.
/// The result of a picture does not depend on whether it was decoded here or on the caller's thread, so
/// decoding ahead changes when work is done, never what a screen shows or logs.
class TexturePreloader {
public:
    static constexpr int kWorkers = 2;
    /// Decoded bytes waiting to be taken beyond which the workers pause (one picture may go past it).
    static constexpr std::size_t kMaxHeldBytes = std::size_t{12} * 1024 * 1024;
    TexturePreloader() = default;
    ~TexturePreloader();
    TexturePreloader(const TexturePreloader&) = delete;
    TexturePreloader& operator=(const TexturePreloader&) = delete;
    TexturePreloader(TexturePreloader&&) = delete;
    TexturePreloader& operator=(TexturePreloader&&) = delete;

    /// The pictures to decode next: (name, full path) pairs, most wanted first, none with a side above `maxSide`.
    /// Starts the workers if needed. In a build without threads it does nothing: every picture is decoded when
    /// a screen asks for it.
    void wish(const std::vector<std::pair<std::string, std::string>>& pictures, int maxSide);
    /// The result for `name`: waits while the worker is decoding it; nullopt when it was never asked for or not
    /// started yet (it is then taken off the queue, and the caller decodes it itself).
    std::optional<PictureLoad> take(const std::string& name);
    /// Hands over every picture decoded so far (those that failed stay, for the caller to report when a screen
    /// asks for them).
    std::vector<std::pair<std::string, PictureLoad>> takeDecoded();
    /// Waits until every wished-for picture is decoded, or the workers pause with enough of them decoded.
    void waitUntilIdle();
    /// Drops every wish and result and stops the worker (it is started again by the next wish).
    void stop();

private:
    struct Job {
        std::string name;
        std::string path;
        int maxSide = 0;
    };
    void run();
    /// Recounts heldBytes_ after results_ changed and lets paused workers go on (mutex held).
    void recount();
    [[nodiscard]] bool isWorkingOn(const std::string& name) const;
    /// The result for `name` in results_ (mutex held).
    std::vector<std::pair<std::string, PictureLoad>>::iterator find(const std::string& name);

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, or stop
    std::condition_variable done_;  // a picture finished
    std::deque<Job> queue_;
    std::vector<std::string> working_;                          // the names being decoded
    std::vector<std::pair<std::string, PictureLoad>> results_;  // in the order of the wish list
    std::vector<std::pair<std::string, PictureLoad>> toFree_;   // dropped by a wish, freed by a worker
    std::unordered_map<std::string, std::size_t> rank_;         // place of each name in the wish list
    std::size_t heldBytes_ = 0;                                 // decoded bytes in results_
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace engine
