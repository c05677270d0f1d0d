#pragma once
// Catches error lines of the engine's log (a missing picture, sound or font logs one) while a soak runs.

#include <string>

#include "engine/log.h"

namespace soak {

/// Installs itself as the log sink for its lifetime; keeps the first error line and counts the others.
class LogWatch {
public:
    LogWatch();
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;
    LogWatch(LogWatch&&) = delete;
    LogWatch& operator=(LogWatch&&) = delete;

    /// The first error line ("tag: message"), or "" if none was logged.
    [[nodiscard]] const std::string& firstError() const { return firstError_; }
    [[nodiscard]] int errorCount() const { return errors_; }

private:
    engine::LogSink previous_;
    std::string firstError_;
    int errors_ = 0;
};

}  // namespace soak
