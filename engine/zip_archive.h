#pragma once
// Zip archives of a few small files: a grown-up's takes leave the page as one file that any computer opens, and
// come back the same way. minizip writes and reads them in memory. The writer stores the files as they are; the
// reader takes untrusted bytes (a file anyone may have made or damaged), unpacks stored and deflated files within
// the bounds its caller gives and checks each against its CRC. A damaged file inside is skipped and counted; the
// others are kept.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// One file of an archive: its bare name (no folder) and its bytes.
struct ZipEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

/// What reading an archive gave: its usable files, how many were skipped, or why none could be read.
struct ZipContents {
    std::vector<ZipEntry> entries;
    int skipped = 0;    // files that were damaged, too large, encrypted, packed in an unknown way or repeated
    std::string error;  // empty when the archive itself was read

    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// The bytes of an archive holding `entries` as stored (uncompressed) files, in order.
std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries);

/// Reads an archive from untrusted bytes. At most `maxEntries` files are listed (more refuses the archive) and
/// a file larger than `maxEntryBytes` unpacked is skipped. A file's name is its last path part; folders are
/// passed over without a count.
ZipContents readZip(std::span<const std::uint8_t> bytes, std::size_t maxEntries, std::size_t maxEntryBytes);

}  // namespace engine
