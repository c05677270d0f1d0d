#pragma once
// Runs a program as a child process with extra environment variables and collects its exit status and output.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace visual {

/// How a child process ended and what it printed.
struct ProcessResult {
    int exitCode = -1;  // -1 when it was killed by a signal or timed out
    bool timedOut = false;
    std::string out;
    std::string err;
};

/// Runs `argv` (argv[0] is the program path). `env` entries are set (a nullopt value removes the variable);
/// unless `env` names ASAN_OPTIONS, the child's leak report is turned off (its memory errors still count).
/// The child is killed after `timeoutSeconds`.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& env, double timeoutSeconds = 120.0);

/// The lines of `text` that are not empty.
std::vector<std::string> nonEmptyLines(const std::string& text);

}  // namespace visual
