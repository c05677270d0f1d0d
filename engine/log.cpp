// The log: one sink (standard error unless a host or test installs another).

#include "engine/log.h"

#include <cstdio>

namespace engine {

namespace {
// Messages go to one shared sink slot, or to standard error while the slot is empty. The slot is a
// local static, built on first use, so logging works even from the constructors of other static
// objects.
LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}
}  // namespace

std::string_view priorityName(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose:
            return "verbose";
        case LogPriority::Debug:
            return "debug";
        case LogPriority::Info:
            return "info";
        case LogPriority::Warn:
            return "warn";
        case LogPriority::Error:
            return "error";
    }
    return "info";
}

void log(LogPriority priority, std::string_view tag, std::string_view message) {
    if (const LogSink& sink = sinkSlot()) {
        sink(priority, tag, message);
        return;
    }
    const std::string_view prio = priorityName(priority);
    // A string view need not end in a null character, so each one is printed with its length as
    // the precision.
    std::fprintf(stderr, "%.*s %.*s: %.*s\n", static_cast<int>(prio.size()), prio.data(), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

LogSink setLogSink(LogSink sink) {
    // The old sink is moved out before the slot is overwritten.
    LogSink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

}  // namespace engine
