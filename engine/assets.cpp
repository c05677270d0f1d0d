// The asset root and reading files by bare name under it.

#include "engine/assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

namespace engine {

namespace {
std::string& rootSlot() {
    static std::string root;
    return root;
}
std::function<void(const std::string&)>& readHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
std::function<AssetNotice(const std::string&)>& noticeCheck() {
    static std::function<AssetNotice(const std::string&)> check;
    return check;
}
}  // namespace

void setAssetNoticeCheck(std::function<AssetNotice(const std::string&)> check) {
    noticeCheck() = std::move(check);
}

AssetNotice assetNotice(const std::string& fileName) {
    return noticeCheck() ? noticeCheck()(fileName) : AssetNotice{};
}

// Looks at the path afresh after a failed read, so the answer describes the file as it is now. A
// name that assetPath refuses is also reported as missing.
std::string whyUnreadable(const std::string& fileName) {
    const auto path = assetPath(fileName);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0) {
        return "is missing";
    }
    if (S_ISDIR(st.st_mode)) {
        return "is a directory, not a file";
    }
    return S_ISREG(st.st_mode) ? "cannot be read" : "is not a plain file";
}

void setAssetReadHook(std::function<void(const std::string&)> hook) {
    readHook() = std::move(hook);
}

void setAssetRoot(const std::string& folder) {
    rootSlot() = folder;
}

const std::string& assetRoot() {
    return rootSlot();
}

std::optional<std::string> assetPath(const std::string& fileName) {
    // The ".." test matches anywhere, so "a..b.png" is refused too. A zero byte would end the path
    // early at c_str(): "a.png\0x" would open "a.png".
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.find("..") != std::string::npos || fileName.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const std::string& root = rootSlot();
    // With no root set, the bare name is opened relative to the working directory.
    if (root.empty()) {
        return fileName;
    }
    // Roots "data" and "data/" both give "data/a.png".
    return root.back() == '/' ? root + fileName : root + "/" + fileName;
}

void noteAssetRead(const std::string& fileName) {
    if (readHook()) {
        readHook()(fileName);
    }
}

std::optional<std::vector<std::uint8_t>> readAsset(const std::string& fileName) {
    const auto path = assetPath(fileName);
    if (!path) {
        return std::nullopt;
    }
    // Runs before the file is opened, so the hook also hears of missing files, but not of refused
    // names.
    noteAssetRead(fileName);
    return readPlainFile(*path);
}

std::optional<std::vector<std::uint8_t>> readPlainFile(const std::string& path) {
    // Opened without waiting, so a named pipe in the asset folder cannot hold the game until something writes
    // to it; the non-blocking flag makes no difference to reading a plain file.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        return std::nullopt;
    }
    const auto closeFile = [](std::FILE* f) { std::fclose(f); };  // NOLINT(cppcoreguidelines-owning-memory)
    const std::unique_ptr<std::FILE, decltype(closeFile)> file(::fdopen(fd, "rb"), closeFile);
    if (!file) {
        ::close(fd);
        return std::nullopt;
    }
    // Only plain files are assets: a directory, a device or a pipe in the asset folder reads as unreadable,
    // never as an endless stream or an exception.
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::array<std::uint8_t, 65536> chunk{};
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (got < chunk.size()) {
            break;
        }
    }
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
