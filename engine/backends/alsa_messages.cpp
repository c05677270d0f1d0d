// ALSA's error handler, writing to the engine's log.

#include "engine/backends/alsa_messages.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/log.h"

namespace engine {

namespace {

/// Messages gathered while a summary lives.
struct Gathered {
    // While false, note() logs each message at once; while true, it stores them here until the
    // summary ends.
    bool on = false;
    std::string first;
    std::size_t more = 0;
};

// Built on first use and shared by the handler and the summary without a lock.
Gathered& gathered() {
    static Gathered g;
    return g;
}

void note(std::string message) {
    Gathered& g = gathered();
    if (!g.on) {
        log(LogPriority::Verbose, "alsa", message);
    } else if (g.first.empty()) {
        // An empty `first` means nothing is kept yet, so only later messages are counted.
        g.first = std::move(message);
    } else {
        ++g.more;
    }
}

// ALSA's handler signature is a C variadic function.
void toLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    // Longer messages are cut to 511 characters and the terminating zero.
    std::array<char, 512> text{};
    va_list args;         // NOLINT(cppcoreguidelines-init-variables)
    va_start(args, fmt);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay,hicpp-no-array-decay)
    std::vsnprintf(text.data(), text.size(), fmt != nullptr ? fmt : "",
                   args);  // NOLINT(clang-diagnostic-format-nonliteral)
    va_end(args);          // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay,hicpp-no-array-decay)
    std::string message = text.data();
    // Code 0 adds no error text; -2 on "open failed" gives "open failed (No such file or
    // directory)".
    if (err != 0) {
        message += std::string(" (") + snd_strerror(err) + ")";
    }
    if (function != nullptr) {
        message += std::string(" in ") + function;
    }
    (void)file;
    (void)line;
    note(std::move(message));
}

}  // namespace

void routeAlsaMessagesToLog() {
    snd_lib_error_set_handler(&toLog);
}

AlsaMessageSummary::AlsaMessageSummary() {
    gathered() = Gathered{true, {}, 0};
}

AlsaMessageSummary::~AlsaMessageSummary() {
    // The state is taken out and reset before logging, so gathering is already off when log()
    // runs.
    Gathered g = std::move(gathered());
    gathered() = Gathered{};
    // Three messages give the first plus "(and 2 more messages)"; none gives no line.
    if (!g.first.empty()) {
        log(LogPriority::Verbose, "alsa",
            g.more == 0 ? g.first : g.first + " (and " + std::to_string(g.more) + " more messages)");
    }
}

}  // namespace engine
