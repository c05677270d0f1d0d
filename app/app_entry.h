#pragma once
// The game's entry point for hosts: the desktop program, the headless runner and the Android native entry.

#include "engine/host_start.h"

namespace pomvilla {

/// Runs the common start (engine/host_start.h) with this entry's application steps filled into `start`, which
/// the host keeps for stopGame(). True when the game runs.
bool startGame(engine::HostStart& start, engine::StartStep* failedAt = nullptr);

/// Stops a game that startGame() started: the application, then the host's steps.
void stopGame(const engine::HostStart& start);

/// Writes the start-up debug line (tag "main"), creates the application object and keeps it in the
/// process-wide owning pointer, deleting one that was already there. The host then calls launch() on
/// engine::Application::current().
void startApplication();

/// Destroys the application object (its destructor shuts the audio down). Safe to call when none exists.
void stopApplication();

/// Number of application objects alive in the process (the native entry's tests read it).
[[nodiscard]] int liveApplicationCount();

}  // namespace pomvilla
