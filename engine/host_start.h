#pragma once
// The one start and stop sequence that every host runs with its own window and audio: the asset root, the seed,
// the application object, the check that it exists, the host's window, the audio backend, attaching the host
// to the engine, and the launch; when a step fails, what the steps before it set up is taken down again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/audio.h"

namespace engine {

/// What a host hands the common start: where the game's files are, an optional fixed seed, and the steps only
/// the host (or the game's entry) can take. An empty step is skipped.
struct HostStart {
    std::string assetRoot;
    /// A fixed random sequence for the run; none leaves the random source as it is.
    std::optional<std::uint32_t> seed;
    /// Creates the game's application object (the game's entry point), and destroys it again.
    std::function<void()> createApplication;
    std::function<void()> destroyApplication;
    /// Opens the host's window or surface with the application's GL attributes; false, with `error` set, when it
    /// cannot. Closed again by closeHost.
    std::function<bool(const GlContextAttributes& gl, std::string& error)> openHost;
    std::function<void()> closeHost;
    /// The audio backend to install; removed again (engine::setAudio(nullptr)) when the host stops.
    std::function<std::unique_ptr<AudioBackend>()> makeAudio;
    /// Plugs the host's view and renderer into the director, and unplugs them.
    std::function<void()> attach;
    std::function<void()> detach;
    /// Told what failed before the steps are taken down (a host's error line).
    std::function<void(const std::string& message)> reportFailure;
};

/// The step at which a start stopped.
enum class StartStep { Application, Host, Launch };

/// Runs the start in order. On success the application is launched and true is returned. When a step fails,
/// reportFailure hears why, the steps before it are undone in reverse order, and `failedAt` (if given) says
/// which step it was.
bool startHost(const HostStart& start, StartStep* failedAt = nullptr);

/// Stops a host that startHost started: the application goes first (its destructor ends the audio), then the
/// host is detached and closed, and the audio backend removed.
void stopHost(const HostStart& start);

}  // namespace engine
