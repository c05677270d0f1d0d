// The log sink of a soak run: quiet for ordinary lines, keeps the errors.
#include "tests/soak/log_watch.h"

namespace soak {

LogWatch::LogWatch() {
    previous_ =
        engine::setLogSink([this](engine::LogPriority priority, std::string_view tag, std::string_view message) {
            if (priority < engine::LogPriority::Error) {
                return;
            }
            if (errors_++ == 0) {
                firstError_ = std::string(tag) + ": " + std::string(message);
            }
        });
}

LogWatch::~LogWatch() {
    engine::setLogSink(previous_);
}

}  // namespace soak
