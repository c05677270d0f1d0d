#pragma once
// The headless runner: options, script, the game launched on the headless host, and the trace.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

/// What the runner needs from the program that embeds it: how to create and destroy the game's application
/// object, and the asset root to use when the script names none.
struct RunnerHooks {
    std::function<void()> startApplication;
    std::function<void()> stopApplication;
    std::string defaultAssets;
};

/// Runs `pomvilla-headless` with the arguments after the program name. The script comes from --script FILE or
/// `stdinStream`; the trace goes to --trace FILE or `stdoutStream`. A bad option, an unreadable file or a
/// malformed script line writes one line to `errStream` and returns 2 before anything runs; a game that fails
/// to launch returns 1; otherwise 0.
int runHeadless(const std::vector<std::string>& args, std::istream& stdinStream, std::ostream& stdoutStream,
                std::ostream& errStream, const RunnerHooks& hooks);

}  // namespace engine
