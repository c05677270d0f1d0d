#pragma once
// ALSA's library messages through the engine's log instead of standard error.

namespace engine {

/// Installs ALSA's error handler so that every message it has is one verbose log line tagged "alsa".
void routeAlsaMessagesToLog();

}  // namespace engine
