#pragma once
// Reads a sound file from the asset root within a size bound that is checked before any byte is read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The bytes of the asset `fileName` when it is a plain file of at most `maxBytes`; otherwise nullopt with
/// `why` set to the end of a log line ("is missing", "is empty", "is 70000000 bytes, over the bound of ...").
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readSoundFile(const std::string& fileName,
                                                                     std::uint64_t maxBytes, std::string& why);
/// The same read without reporting it to the asset read hook, for a worker thread (whoever takes the bytes on the
/// game thread reports the read).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readSoundFileUnreported(const std::string& fileName,
                                                                               std::uint64_t maxBytes,
                                                                               std::string& why);

}  // namespace engine
