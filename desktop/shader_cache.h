#pragma once
// Mesa's on-disk shader cache, checked before GL starts: where it cannot be written, it is turned off for the
// process, since a cache file on a full disk brings the driver down at start.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace desktop {

/// Free bytes the cache's disk must have for the cache to stay on.
inline constexpr std::uint64_t kShaderCacheMinFreeBytes = std::uint64_t{64} * 1024 * 1024;

/// Reads an environment variable (null when it is not set).
using EnvLookup = std::function<const char*(const char*)>;

/// The folder Mesa keeps its shader cache in: $MESA_SHADER_CACHE_DIR, else $XDG_CACHE_HOME/mesa_shader_cache,
/// else $HOME/.cache/mesa_shader_cache; empty when none of them is set.
[[nodiscard]] std::string shaderCacheFolder(const EnvLookup& env);

/// Why a cache in `folder` cannot be written ("is not a folder", "cannot be written", "has 3 MiB free"), from
/// the folder or, before it exists, the nearest folder above it; nullopt when it can.
[[nodiscard]] std::optional<std::string> shaderCacheProblem(const std::string& folder, std::uint64_t minFreeBytes);

/// Unless the cache is already off, checks it and, when it cannot be written, sets MESA_SHADER_CACHE_DISABLE for
/// this process with one log line. Returns true when it turned the cache off. Call before GL starts.
bool turnOffUnwritableShaderCache();

}  // namespace desktop
