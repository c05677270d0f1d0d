#pragma once
// A folder of small files that loses nothing: a new file is written whole beside the old one and only then put
// in its place, so a full disk, a refused write or a process killed half way leaves the old file as it was.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// What reading a stored file gave: its bytes, or a plain sentence saying why it could not be read.
struct StoredFile {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when read

    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// The files of one folder, by bare name. The folder is made when the first file is written. Each change is told
/// to the process's folder keeper (engine/kept_folders.h), which may refuse writes where nothing can be kept.
class FileStore {
public:
    explicit FileStore(std::string folder);
    virtual ~FileStore() = default;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    [[nodiscard]] const std::string& folder() const { return folder_; }

    /// Writes `bytes` as `name`: first to NAME.part, flushed to the disk, then renamed over NAME, then the folder
    /// is flushed so the rename itself survives a power cut. Returns an empty string when the file is in place,
    /// otherwise a plain sentence (a full disk, a refused write); the old NAME is untouched then.
    std::string writeWhole(const std::string& name, std::span<const std::uint8_t> bytes);
    /// Reads NAME, at most `maxBytes` of it (a larger file is refused unread).
    [[nodiscard]] StoredFile read(const std::string& name, std::size_t maxBytes) const;
    /// Removes NAME; returns an empty string when it is gone (or was never there), otherwise a sentence.
    std::string remove(const std::string& name);
    [[nodiscard]] bool exists(const std::string& name) const;
    /// Bare names of the regular files whose names end in `suffix`, sorted.
    [[nodiscard]] std::vector<std::string> list(const std::string& suffix) const;
    /// Removes every NAME.part a write cut short left behind (called when the game starts).
    void clearLeftovers();

protected:
    /// Writes up to `size` bytes to `fd`, returning the count written or -1 with errno set, as write(2) does.
    /// The one call that puts file bytes on the disk; a test overrides it to act out a full disk.
    virtual long writeSome(int fd, const std::uint8_t* data, std::size_t size);

private:
    [[nodiscard]] std::string pathOf(const std::string& name) const;
    std::string folder_;
};

/// The sentence for a failed write, from its errno.
std::string writeFailureSentence(int error);

}  // namespace engine
