#pragma once
// The engine's sound loader: reads sound files by name, refuses anything that is not MP3 within bounds, decodes
// effects and keeps them for their next play, opens music as a stream. Every damaged file is one log line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/sound/pcm_sound.h"
#include "engine/sound/pcm_stream.h"
#include "engine/sound/sound_limits.h"
#include "engine/sound/sound_preloader.h"

namespace engine {

/// Loads sounds for one audio backend. Effects decoded once are kept within a budget of decoded bytes: beyond
/// it the sounds asked for longest ago go first, never one held elsewhere (a playing effect holds its sound).
/// A file that cannot play is logged once, with its name in double quotes, and not read again; a file that plays
/// only in part (cut short, damaged frames) is logged once and plays what decodes. Effects likely to play soon
/// can be decoded ahead on a worker thread (preload); what plays and what is logged is the same either way, and
/// the line about a damaged file still comes when it is first asked for. Game thread only.
class SoundBank {
public:
    /// The decoded effect or voice `fileName`, or null when it cannot play.
    std::shared_ptr<const PcmSound> effect(const std::string& fileName);
    /// Decodes these effects ahead on the worker, first ones first, skipping those kept or refused already;
    /// replaces the list before. They are kept (within the budget) when first asked for.
    void preload(const std::vector<std::string>& fileNames);
    /// Waits until the worker has decoded what preload() asked for (tests).
    void waitForPreloads() { preloader_.waitUntilIdle(); }
    /// True while `fileName` is decoded ahead or on its way, untaken.
    [[nodiscard]] bool isPreloading(const std::string& fileName) const { return preloader_.isWished(fileName); }
    /// The music `fileName` as a stream decoded as it is read, or null when it cannot play.
    std::unique_ptr<PcmStream> music(const std::string& fileName);
    /// Reads and opens the music `fileName` ahead on the worker (unless it was refused); the next music() of it
    /// takes that stream, and reports the read and any fault as if it had opened it itself.
    void preloadMusic(const std::string& fileName);

    /// Sets the decoded bytes kept; sounds beyond it are let go at once where nothing else holds them.
    void setBudget(std::size_t bytes);
    [[nodiscard]] std::size_t budget() const { return budget_; }
    [[nodiscard]] std::size_t keptCount() const { return kept_.size(); }
    [[nodiscard]] std::size_t keptBytes() const { return keptBytes_; }
    [[nodiscard]] bool keeps(const std::string& fileName) const { return kept_.contains(fileName); }
    /// Lets go of every kept sound and every one decoded ahead (the log of files already reported stays).
    void clear();

private:
    /// A decoded effect and when it was last asked for.
    struct Kept {
        std::shared_ptr<const PcmSound> sound;
        std::uint64_t lastAsked = 0;  // a count of requests, not time
    };

    /// Logs the one line about `fileName` ("sound" or "music", then the name and `what`) unless it was logged.
    void report(const char* kind, const std::string& fileName, const std::string& what);
    /// Refuses `fileName` for good, with its one line (`why` ends it).
    void refuse(const char* kind, const std::string& fileName, const std::string& why);
    /// Lets go of the sounds asked for longest ago, none of them held elsewhere, until the rest fit the budget.
    void trim();

    std::unordered_map<std::string, Kept> kept_;
    std::size_t keptBytes_ = 0;
    std::size_t budget_ = SoundLimits::kDefaultKeptBytes;
    std::uint64_t asks_ = 0;
    std::unordered_set<std::string> refused_;   // never read again
    std::unordered_set<std::string> reported_;  // already have their log line
    SoundPreloader preloader_;                  // decodes ahead; its results are taken by effect()
};

}  // namespace engine
