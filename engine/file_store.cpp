// Whole-file writes through a flushed temporary file and a rename; bounded reads; folder listing.

#include "engine/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/kept_folders.h"

namespace engine {

namespace {

// Keeps the files of one folder by bare name and reports failures as sentences rather than
// exceptions. A write asks the folder keeper for leave, makes the folder, fills a .part file
// through writeSome, then renames it into place and tells the keeper. Removal tells the keeper
// too, once a file has really gone. The only state is the folder path, so each call looks at the
// disk afresh. A .part file left by an interrupted write stays until clearLeftovers runs or the
// same name is written again.
constexpr const char* kPartSuffix = ".part";

/// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    /// Closes now; returns false when closing reported an error (a write the disk could not finish).
    bool close() {
        const int fd = fd_;
        // Forgotten before closing, so the destructor cannot close the same number twice; by then
        // it might belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool endsWith(const std::string& s, const std::string& suffix) {
    // The length test must come first, since the unsigned subtraction would wrap for a name
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string writeFailureSentence(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "The device is full, so this recording was not kept. The previous one is still there.";
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
        case EEXIST:
            return "The device did not allow the recording to be stored. The previous one is still there.";
        default:
            return "The recording could not be stored. The previous one is still there.";
    }
}

FileStore::FileStore(std::string folder) : folder_(std::move(folder)) {}

std::string FileStore::pathOf(const std::string& name) const {
    return folder_ + "/" + name;
}

long FileStore::writeSome(int fd, const std::uint8_t* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

std::string FileStore::writeWhole(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (std::string why = folderKeeper().refusal(folder_); !why.empty()) {
        return why;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        return writeFailureSentence(ec.value());
    }
    const std::string part = pathOf(name) + kPartSuffix;
    // O_TRUNC lets a leftover .part be reused from empty, and O_NOFOLLOW makes the open fail if
    // that name is a symbolic link.
    Fd fd(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.get() < 0) {
        return writeFailureSentence(errno);
    }
    // Takes errno by value, so the unlink cannot change the error being reported.
    const auto giveUp = [&part](int error) {
        ::unlink(part.c_str());
        return writeFailureSentence(error);
    };
    std::size_t done = 0;
    // A write may take only part of the data: if 4 of 10 bytes go, the next turn sends 6 from
    // offset 4. Empty input skips the loop and stores an empty file.
    while (done < bytes.size()) {
        const long n = writeSome(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A count of 0 sets no errno, so it is reported as a full disk.
            return giveUp(n == 0 ? ENOSPC : errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before the rename, or a power cut could leave the new name
    // on incomplete data.
    if (::fsync(fd.get()) != 0 || !fd.close()) {
        return giveUp(errno);
    }
    if (::rename(part.c_str(), pathOf(name).c_str()) != 0) {
        return giveUp(errno);
    }
    // The rename is kept only once the folder's own entry list is on the disk.
    Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        (void)::fsync(dir.get());
    }
    folderKeeper().changed(folder_, name);
    return {};
}

StoredFile FileStore::read(const std::string& name, std::size_t maxBytes) const {
    StoredFile f;
    // Non-blocking, so that something other than a plain file under that name cannot hold the game up.
    Fd fd(::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the type and size belong to the very
    // file read below.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        f.error = "The file could not be opened.";
        return f;
    }
    // Tested before the buffer is sized; a file of exactly maxBytes is accepted.
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        f.error = "The file is too large.";
        return f;
    }
    f.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < f.bytes.size()) {
        const ssize_t n = ::read(fd.get(), f.bytes.data() + done, f.bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero here means the file shrank after its size was taken; the partial bytes are dropped.
        if (n <= 0) {
            f.bytes.clear();
            f.error = "The file could not be read.";
            return f;
        }
        done += static_cast<std::size_t>(n);
    }
    return f;
}

std::string FileStore::remove(const std::string& name) {
    if (::unlink(pathOf(name).c_str()) != 0) {
        return errno == ENOENT ? std::string() : "The recording could not be removed.";
    }
    folderKeeper().changed(folder_, name);
    return {};
}

bool FileStore::exists(const std::string& name) const {
    struct stat st {};
    return ::stat(pathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> FileStore::list(const std::string& suffix) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && endsWith(name, suffix)) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void FileStore::clearLeftovers() {
    // The names are collected before any unlink, so deleting does not disturb the directory walk.
    for (const std::string& name : list(kPartSuffix)) {
        ::unlink(pathOf(name).c_str());
    }
}

}  // namespace engine
