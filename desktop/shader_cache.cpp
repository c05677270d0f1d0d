// Checking Mesa's shader cache folder before GL starts.

#include "desktop/shader_cache.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log.h"

namespace desktop {

namespace {

// An empty variable counts as unset, so an empty MESA_SHADER_CACHE_DIR falls through to
// XDG_CACHE_HOME.
bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string shaderCacheFolder(const EnvLookup& env) {
    if (const char* dir = env("MESA_SHADER_CACHE_DIR"); isSet(dir)) {
        return dir;
    }
    if (const char* xdg = env("XDG_CACHE_HOME"); isSet(xdg)) {
        return std::string(xdg) + "/mesa_shader_cache";
    }
    if (const char* home = env("HOME"); isSet(home)) {
        return std::string(home) + "/.cache/mesa_shader_cache";
    }
    return {};
}

// The text returned is a predicate without a subject: turnOffUnwritableShaderCache() puts the
// folder's name in front of it in the log line.
std::optional<std::string> shaderCacheProblem(const std::string& folder, std::uint64_t minFreeBytes) {
    if (folder.empty()) {
        return std::nullopt;  // Mesa finds no folder either and keeps no cache
    }
    // The folder itself, or the nearest part of its path that exists: Mesa makes the rest.
    std::filesystem::path at(folder);
    struct stat st {};
    while (::stat(at.c_str(), &st) != 0) {
        // At the root or an empty path parent_path() gives the same path again, so without this
        // exit the loop would never end.
        if (!at.has_relative_path() || at == at.parent_path()) {
            return "has no existing folder above it";
        }
        at = at.parent_path();
    }
    // The nearest existing part may be a plain file; it is named when it is not the folder itself.
    if (!S_ISDIR(st.st_mode)) {
        return at.string() == folder ? std::string("is not a folder") : at.string() + " is not a folder";
    }
    struct statvfs disk {};
    // Making entries in a folder needs search permission as well as write. statvfs() also fills
    // `disk` for the free-space sum below.
    if (::access(at.c_str(), W_OK | X_OK) != 0 || ::statvfs(at.c_str(), &disk) != 0 || (disk.f_flag & ST_RDONLY) != 0) {
        return "cannot be written";
    }
    // f_bavail counts blocks of f_frsize bytes open to unprivileged users; widening first keeps
    // the product in 64 bits.
    const std::uint64_t freeBytes = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;
    // Exactly the minimum passes. The message rounds down, so 63.9 MiB free reads as 63.
    if (freeBytes < minFreeBytes) {
        return "has " + std::to_string(freeBytes / kMiB) + " MiB free, under the " +
               std::to_string(minFreeBytes / kMiB) + " MiB it needs";
    }
    return std::nullopt;
}

bool turnOffUnwritableShaderCache() {
    const EnvLookup env = [](const char* name) { return std::getenv(name); };  // NOLINT(concurrency-mt-unsafe)
    // Any value counts here, even an empty one or "false", unlike the isSet() test for the
    // folders.
    if (env("MESA_SHADER_CACHE_DISABLE") != nullptr) {
        return false;  // the user has decided already
    }
    const std::string folder = shaderCacheFolder(env);
    const std::optional<std::string> problem = shaderCacheProblem(folder, kShaderCacheMinFreeBytes);
    if (!problem) {
        return false;
    }
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);  // NOLINT(concurrency-mt-unsafe): before any thread starts
    engine::log(engine::LogPriority::Warn, "desktop",
                "the shader cache folder " + folder + " " + *problem + ": the shader cache is off for this run");
    return true;
}

}  // namespace desktop
