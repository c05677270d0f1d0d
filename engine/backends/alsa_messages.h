#pragma once
// ALSA's library messages through the engine's log instead of standard error.

#include <cstddef>
#include <string>

namespace engine {

/// Installs ALSA's error handler so that every message it has is one verbose log line tagged "alsa".
void routeAlsaMessagesToLog();

/// While it lives, ALSA's messages are gathered instead of logged one by one (opening a device where there is
/// none gives dozens); when it ends, the first is logged with a count of the rest. One at a time, on the
/// thread that opens the device.
class AlsaMessageSummary {
public:
    AlsaMessageSummary();
    ~AlsaMessageSummary();
    AlsaMessageSummary(const AlsaMessageSummary&) = delete;
    AlsaMessageSummary& operator=(const AlsaMessageSummary&) = delete;
    AlsaMessageSummary(AlsaMessageSummary&&) = delete;
    AlsaMessageSummary& operator=(AlsaMessageSummary&&) = delete;
};

}  // namespace engine
