#pragma once
// The log interface: priority, tag and message. Goes to standard error by default; hosts and tests install
// their own sink (the Android log, the headless trace, a test's list).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogPriority : std::uint8_t { Verbose, Debug, Info, Warn, Error };

/// Name used in traces: "verbose", "debug", "info", "warn", "error".
std::string_view priorityName(LogPriority p);

void log(LogPriority priority, std::string_view tag, std::string_view message);
using LogSink = std::function<void(LogPriority, std::string_view tag, std::string_view message)>;
/// Replaces the sink; an empty function restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace engine
