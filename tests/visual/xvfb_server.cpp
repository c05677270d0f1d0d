/*
 * Forks a child that becomes Xvfb and learns its display number through a pipe. The child inherits
 * the write end and passes its descriptor number on the command line; the parent reads digits up
 * to a newline and turns them into the display string. The process id kept by the start is what
 * the destructor later signals and waits for.
 */
#include "tests/visual/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace visual {
namespace {

/// The Xvfb program, or "" when it is not installed.
std::string findXvfb() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
        if (access(path, X_OK) == 0) {
            return path;
        }
    }
    return {};
}

}  // namespace

bool XvfbServer::start(std::string& why) {
    const std::string program = findXvfb();
    if (program.empty()) {
        why = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    int ready[2];
    if (pipe(ready) != 0) {
        why = "cannot make a pipe for Xvfb";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes when the test process goes, even if that one crashes before stopping it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // -displayfd: Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
        const std::string fd = std::to_string(ready[1]);
        std::vector<std::string> args{program, "-displayfd", fd, "-screen", "0", "2048x1536x24", "-nolisten", "tcp"};
        // These pointers refer into the strings of args, which must stay unchanged until execv.
        std::vector<char*> argp;
        argp.reserve(args.size() + 1);
        for (std::string& a : args) {
            argp.push_back(a.data());
        }
        argp.push_back(nullptr);
        execv(argp[0], argp.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream flushing
        // inherited from the test process.
        _exit(127);
    }
    // With the parent's copy closed, a child that dies gives end of file at once instead of a full
    // timeout.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        why = "cannot start Xvfb";
        return false;
    }
    // Stored before the wait, so the destructor also ends a child that never reports a number.
    pid_ = pid;
    std::string number;
    pollfd fd{ready[0], POLLIN, 0};
    // The number may come in pieces: "1" and then "2\n" give "12".
    while (number.find('\n') == std::string::npos && poll(&fd, 1, 20000) > 0) {
        char buffer[32];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
        number.pop_back();
    }
    if (number.empty()) {
        why = "Xvfb did not start (no display number reported within 20 s)";
        return false;
    }
    display_ = ":" + number;
    return true;
}

XvfbServer::~XvfbServer() {
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

}  // namespace visual
