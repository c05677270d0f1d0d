#pragma once
// The game's entry point for hosts: the desktop program, the headless runner and the Android native entry.

namespace pomvilla {

/// Writes the start-up debug line (tag "main"), creates the application object and keeps it in the
/// process-wide owning pointer, deleting one that was already there. The host then calls launch() on
/// engine::Application::current().
void startApplication();

/// Destroys the application object (its destructor shuts the audio down). Safe to call when none exists.
void stopApplication();

/// Number of application objects alive in the process (the native entry's tests read it).
[[nodiscard]] int liveApplicationCount();

}  // namespace pomvilla
