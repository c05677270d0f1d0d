#pragma once
// Plays a headless-runner script in a real window: each timed event is fed in once the session's virtual time
// reaches it, so a scenario written for the headless runner can be watched.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/headless/script.h"
#include "engine/view.h"

namespace desktop {

/// Reads and parses a script file; nullopt with one line in `error` when it cannot be read or has a bad line.
std::optional<engine::Script> loadScript(const std::string& file, std::string& error);

/// Feeds a script's timed events into the view and the application's life-cycle. Touches are the named finger's
/// (0 by default) at the script's design points; a tap is down now and up on the next frame, as in the headless runner;
/// a dump writes the scene as a trace line to `dumpOut`.
class ScriptPlayer {
public:
    /// The application's life-cycle calls, made for "background" and "foreground", and the real window's
    /// resize for "window W H" (pixels).
    struct LifeCycle {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void(engine::Size)> resizeWindow;
    };

    ScriptPlayer(std::vector<engine::ScriptCommand> commands, LifeCycle lifeCycle, std::ostream& dumpOut);

    /// Before a frame: plays every event due by virtual time `t` (seconds since launch).
    void play(double t, engine::View& view);
    /// True once the script's "quit" was played.
    [[nodiscard]] bool quitRequested() const { return quit_; }
    /// True once every event was played.
    [[nodiscard]] bool done() const { return next_ >= commands_.size() && !tapUpPending_; }

private:
    std::vector<engine::ScriptCommand> commands_;
    LifeCycle lifeCycle_;
    std::ostream& dumpOut_;
    std::size_t next_ = 0;
    bool tapUpPending_ = false;
    engine::Vec2 tapPoint_;
    int tapFinger_ = 0;
    bool quit_ = false;
};

}  // namespace desktop
