// ALSA's error handler, writing to the engine's log.

#include "engine/backends/alsa_messages.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {

// ALSA's handler signature is a C variadic function.
void toLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    std::array<char, 512> text{};
    va_list args;         // NOLINT(cppcoreguidelines-init-variables)
    va_start(args, fmt);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay,hicpp-no-array-decay)
    std::vsnprintf(text.data(), text.size(), fmt != nullptr ? fmt : "",
                   args);  // NOLINT(clang-diagnostic-format-nonliteral)
    va_end(args);          // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay,hicpp-no-array-decay)
    std::string message = text.data();
    if (err != 0) {
        message += std::string(" (") + snd_strerror(err) + ")";
    }
    if (function != nullptr) {
        message += std::string(" in ") + function;
    }
    (void)file;
    (void)line;
    log(LogPriority::Verbose, "alsa", message);
}

}  // namespace

void routeAlsaMessagesToLog() {
    snd_lib_error_set_handler(&toLog);
}

}  // namespace engine
