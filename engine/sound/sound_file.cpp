// Bounded reading of sound files.

#include "engine/sound/sound_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "engine/assets.h"

namespace engine {

namespace {

std::optional<std::vector<std::uint8_t>> readBounded(const std::string& fileName, std::uint64_t maxBytes,
                                                     std::string& why, bool report) {
    const auto path = assetPath(fileName);
    if (!path) {
        why = "is not a bare file name";
        return std::nullopt;
    }
    if (report) {
        noteAssetRead(fileName);
    }
    // Looked at before it is opened: opening a named pipe would wait for a writer for ever.
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = whyUnreadable(fileName);
        return std::nullopt;
    }
    const auto closeFile = [](std::FILE* f) { std::fclose(f); };  // NOLINT(cppcoreguidelines-owning-memory)
    const std::unique_ptr<std::FILE, decltype(closeFile)> file(std::fopen(path->c_str(), "rb"), closeFile);
    if (!file || ::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = whyUnreadable(fileName);
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size == 0) {
        why = "is empty";
        return std::nullopt;
    }
    if (size > maxBytes) {
        why = "is " + std::to_string(size) + " bytes, over the bound of " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    // One byte more than the size is asked for, so a file that grew since it was looked at is noticed.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()) != 0 || got != size) {
        why = got > size ? "changed while it was read" : "cannot be read";
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readSoundFile(const std::string& fileName, std::uint64_t maxBytes,
                                                       std::string& why) {
    return readBounded(fileName, maxBytes, why, true);
}

std::optional<std::vector<std::uint8_t>> readSoundFileUnreported(const std::string& fileName, std::uint64_t maxBytes,
                                                                 std::string& why) {
    return readBounded(fileName, maxBytes, why, false);
}

}  // namespace engine
