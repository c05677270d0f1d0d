/*
 * Starts a program with fork and execve, and gathers what it prints through two pipes until both
 * close or the deadline passes. The environment and argument arrays are built before the fork, so
 * the child only rewires its descriptors and executes. The parent then polls both pipes in one
 * loop, which keeps a child that fills one of them from blocking while the other is read. The
 * child is reaped last, and its status becomes an exit code only if it exited by itself in time.
 */
#include "tests/visual/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>  // also declares environ (glibc, _GNU_SOURCE)

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace visual {
namespace {

std::vector<std::string> childEnvironment(const std::map<std::string, std::optional<std::string>>& env) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // An entry without "=" makes find return npos, so the whole entry counts as its name.
        const std::string name = entry.substr(0, entry.find('='));
        // Names in env are left out here whether they are to be set or removed; the loop below
        // adds back those with a value, so a changed variable never appears twice.
        if (env.find(name) == env.end()) {
            out.push_back(entry);
        }
    }
    for (const auto& [name, value] : env) {
        if (value) {
            out.push_back(name + "=" + *value);
        }
    }
    // Under the sanitizers, the GL driver, X and D-Bus libraries keep allocations until exit that no stack trace
    // can attribute (JIT code, libraries built without frame pointers). Memory errors still abort the child;
    // only its leak report at exit is left out. The game's own code is leak-checked by the in-process tests.
    if (env.find("ASAN_OPTIONS") == env.end()) {
        // The inherited entry is replaced by one that extends it: a parent value of
        // "abort_on_error=1" becomes "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0". The added
        // flag stands last so that it overrides an earlier detect_leaks.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::erase_if(out, [](const std::string& e) { return e.starts_with("ASAN_OPTIONS="); });
        out.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                      "detect_leaks=0");
    }
    return out;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& env, double timeoutSeconds) {
    ProcessResult result;
    int outPipe[2];
    int errPipe[2];
    if (argv.empty() || pipe(outPipe) != 0) {
        return result;
    }
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    // The char pointers refer into these strings, so neither string vector may change between here
    // and execve. Both pointer arrays end in nullptr, as execve requires.
    std::vector<std::string> envStrings = childEnvironment(env);
    std::vector<char*> envp;
    envp.reserve(envStrings.size() + 1);
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    argp.reserve(args.size() + 1);
    for (std::string& s : args) {
        argp.push_back(s.data());
    }
    argp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        close(errPipe[1]);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
        }
        execve(argp[0], argp.data(), envp.data());
        // Reached only when execve failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the caller sees exit code 127.
        _exit(127);
    }
    // While the parent held a write end open, read could never report end of file and the loop
    // would run until the deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        // The wait is capped by the time left to one fixed deadline, so steady output does not
        // extend the limit.
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with data still buffered, so the pipe is closed only once read
            // returns no more bytes. Setting fd to -1 makes poll ignore that entry.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    for (pollfd& f : fds) {
        if (f.fd >= 0) {
            close(f.fd);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code, so exitCode keeps its initial -1.
    if (!result.timedOut && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

// A last line without a newline still counts, and so does a line of spaces: "a\n\nb" gives "a" and
// "b".
std::vector<std::string> nonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace visual
