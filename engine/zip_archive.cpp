// The zip writer (stored files) and the checked reader (stored and deflated files), both minizip over memory.

#include "engine/zip_archive.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

namespace engine {

namespace {

constexpr uLong kVersion = 20;                        // 2.0: stored and deflated files
constexpr uLong kUtf8Names = 0x0800;                  // general purpose flag: names are UTF-8
constexpr uLong kEncrypted = 0x0001;                  // general purpose flag
constexpr uLong kDosTime = ((1U << 5U) | 1U) << 16U;  // 1 January 1980, midnight: an archive's bytes never vary
constexpr std::size_t kChunk = 16384;                 // bytes unpacked at a time

/// An archive in memory as minizip's file: reads from a span, or writes into a growing vector.
class MemoryFile {
public:
    explicit MemoryFile(std::span<const std::uint8_t> bytes) : in_(bytes) {}
    explicit MemoryFile(std::vector<std::uint8_t>& out) : out_(&out) {}

    /// minizip's file hooks over this file; the file must outlive every handle opened with them.
    zlib_filefunc64_def hooks() {
        zlib_filefunc64_def def{};
        def.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
        def.zread_file = [](voidpf, voidpf file, void* buf, uLong size) -> uLong {
            return static_cast<MemoryFile*>(file)->read(buf, size);
        };
        def.zwrite_file = [](voidpf, voidpf file, const void* buf, uLong size) -> uLong {
            return static_cast<MemoryFile*>(file)->write(buf, size);
        };
        def.ztell64_file = [](voidpf, voidpf file) -> ZPOS64_T { return static_cast<MemoryFile*>(file)->at_; };
        def.zseek64_file = [](voidpf, voidpf file, ZPOS64_T offset, int origin) -> long {
            return static_cast<MemoryFile*>(file)->seek(offset, origin) ? 0 : -1;
        };
        def.zclose_file = [](voidpf, voidpf) -> int { return 0; };
        def.zerror_file = [](voidpf, voidpf file) -> int { return static_cast<MemoryFile*>(file)->failed_ ? 1 : 0; };
        def.opaque = this;
        return def;
    }

private:
    [[nodiscard]] std::size_t size() const { return out_ != nullptr ? out_->size() : in_.size(); }

    uLong read(void* buf, uLong count) {
        if (at_ > in_.size()) {
            failed_ = true;
            return 0;
        }
        const std::size_t n = std::min<std::size_t>(count, in_.size() - at_);
        std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(at_), n, static_cast<std::uint8_t*>(buf));
        at_ += n;
        // A read past the end is an error: minizip takes a short read that is not one for a read of nothing.
        failed_ = n < count;
        return static_cast<uLong>(n);
    }

    uLong write(const void* buf, uLong count) {
        if (out_ == nullptr || at_ > out_->size()) {
            failed_ = true;
            return 0;
        }
        const auto* from = static_cast<const std::uint8_t*>(buf);
        const std::size_t overwrite = std::min<std::size_t>(count, out_->size() - at_);
        std::copy_n(from, overwrite, out_->begin() + static_cast<std::ptrdiff_t>(at_));
        out_->insert(out_->end(), from + overwrite, from + count);
        at_ += count;
        return count;
    }

    /// Moves to `offset` from the start, here or the end; a place outside the file is refused.
    bool seek(ZPOS64_T offset, int origin) {
        const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? at_ : size();
        if (offset > size() - base) {
            return false;
        }
        at_ = base + static_cast<std::size_t>(offset);
        return true;
    }

    std::span<const std::uint8_t> in_;
    std::vector<std::uint8_t>* out_ = nullptr;  // not owned; null when reading
    std::size_t at_ = 0;
    bool failed_ = false;
};

/// The last path part of an archived name, or empty for a folder or a name with a control character.
std::string bareName(std::string name) {
    if (name.empty() || name.back() == '/' || name.back() == '\\') {
        return {};
    }
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20U && u != 0x7FU;
    });
    return printable && name != "." && name != ".." ? name : std::string();
}

/// Whether the bytes end with something that could be an archive's end record: a refused file without one is
/// not an archive at all, one with it is a damaged archive.
bool hasEndRecord(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 4> kSignature{0x50, 0x4b, 0x05, 0x06};
    constexpr std::size_t kEndSize = 22;
    constexpr std::size_t kMaxComment = 0xFFFF;
    if (bytes.size() < kEndSize) {
        return false;
    }
    // The record's signature starts at least a whole record before the end, at most a longest comment before it.
    const auto tail = bytes.last(std::min(bytes.size(), kEndSize + kMaxComment));
    const auto starts = tail.first(tail.size() - kEndSize + kSignature.size());
    return std::search(starts.begin(), starts.end(), kSignature.begin(), kSignature.end()) != starts.end();
}

/// Whether the bytes are an archive of no files: its end record alone, at the very start of the file, where
/// minizip does not look for it.
bool isEmptyArchive(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 22> kEmpty{0x50, 0x4b, 0x05, 0x06};
    return std::equal(bytes.begin(), bytes.end(), kEmpty.begin(), kEmpty.end());
}

/// The current file's bytes, exactly `size` of them, unpacked in chunks so a size the data does not hold costs no
/// more memory than the data gives; false when the file cannot be opened, is damaged or fails its CRC.
bool unpackCurrent(unzFile zip, std::size_t size, std::vector<std::uint8_t>& out) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return false;
    }
    std::array<std::uint8_t, kChunk> chunk{};
    bool whole = true;
    while (whole && out.size() < size) {
        const int n = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()));
        whole = n > 0 && static_cast<std::size_t>(n) <= size - out.size();
        if (whole) {
            if (out.capacity() < out.size() + static_cast<std::size_t>(n)) {
                out.reserve(std::min(size, std::max(out.size() + static_cast<std::size_t>(n), 2 * out.capacity())));
            }
            out.insert(out.end(), chunk.begin(), chunk.begin() + n);
        }
    }
    // The CRC is compared when the file is closed after its last byte was read.
    return unzCloseCurrentFile(zip) == UNZ_OK && whole;
}

/// Closes a minizip reader when the reading ends, however it ends.
struct UnzipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};

}  // namespace

std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries) {
    std::vector<std::uint8_t> out;
    MemoryFile file(out);
    zlib_filefunc64_def hooks = file.hooks();
    zipFile zip = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &hooks);
    zip_fileinfo info{};
    info.dosDate = kDosTime;
    for (const ZipEntry& e : entries) {
        zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kVersion, kUtf8Names, 0);
        for (std::size_t at = 0; at < e.bytes.size(); at += kChunk) {
            const std::size_t n = std::min(kChunk, e.bytes.size() - at);
            zipWriteInFileInZip(zip, e.bytes.data() + at, static_cast<unsigned>(n));
        }
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return out;
}

ZipContents readZip(std::span<const std::uint8_t> bytes, std::size_t maxEntries, std::size_t maxEntryBytes) {
    ZipContents c;
    MemoryFile file(bytes);
    zlib_filefunc64_def hooks = file.hooks();
    const std::unique_ptr<void, UnzipCloser> zip(unzOpen2_64(nullptr, &hooks));
    unz_global_info64 global{};
    if (!zip || unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
        if (isEmptyArchive(bytes)) {
            return c;
        }
        c.error = hasEndRecord(bytes) ? "The archive is damaged." : "The file is not an archive of recordings.";
        return c;
    }
    if (global.number_entry > maxEntries) {
        c.error = "The archive holds too many files.";
        return c;
    }
    // A directory damaged part way refuses the whole archive: what it lists after the damage cannot be trusted,
    // nor, then, what came before.
    const auto damaged = [&c] {
        c.entries.clear();
        c.skipped = 0;
        c.error = "The archive is damaged.";
        return c;
    };
    std::set<std::string> names;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        unz_file_info64 info{};
        if ((i == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get())) != UNZ_OK ||
            unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return damaged();
        }
        std::string raw(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip.get(), &info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK) {
            return damaged();
        }
        const std::string name = bareName(std::move(raw));
        if (name.empty()) {
            continue;  // a folder, or a name no recording has
        }
        ZipEntry entry;
        entry.name = name;
        const bool usable = (info.flag & kEncrypted) == 0 &&
                            (info.compression_method == 0 || info.compression_method == Z_DEFLATED) &&
                            info.uncompressed_size <= maxEntryBytes &&
                            unpackCurrent(zip.get(), static_cast<std::size_t>(info.uncompressed_size), entry.bytes) &&
                            names.insert(name).second;
        if (!usable) {
            ++c.skipped;
            continue;
        }
        c.entries.push_back(std::move(entry));
    }
    return c;
}

}  // namespace engine
