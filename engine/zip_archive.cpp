// The zip writer (stored files) and the checked reader (stored and deflated files).

#include "engine/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <set>

namespace engine {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50U;
constexpr std::uint32_t kCentralSignature = 0x02014b50U;
constexpr std::uint32_t kEndSignature = 0x06054b50U;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kVersion = 20;        // 2.0: stored and deflated files
constexpr std::uint16_t kUtf8Names = 0x0800;  // general purpose flag: names are UTF-8
constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosDate = (0U << 9U) | (1U << 5U) | 1U;  // 1 January 1980: an archive's bytes never vary

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((v >> 8U) & 0xFFU));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFU);
    put16(out, v >> 16U);
}

std::uint32_t crcOf(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, bytes.data() + at, n);
        at += n;
    }
    return static_cast<std::uint32_t>(crc);
}

/// Little-endian fields of untrusted bytes; every read is checked against the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    [[nodiscard]] bool has(std::size_t at, std::size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    [[nodiscard]] std::uint32_t u16(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8U);
    }
    [[nodiscard]] std::uint32_t u32(std::size_t at) const { return u16(at) | (u16(at + 2) << 16U); }
    [[nodiscard]] std::span<const std::uint8_t> part(std::size_t at, std::size_t count) const {
        return bytes_.subspan(at, count);
    }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
};

/// The last path part of an archived name, or empty for a folder or a name with a control character.
std::string bareName(std::span<const std::uint8_t> raw) {
    std::string name(raw.begin(), raw.end());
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

/// Unpacks a deflated file into exactly `size` bytes; false when the data is damaged or of another size.
bool inflateExactly(std::span<const std::uint8_t> packed, std::size_t size, std::vector<std::uint8_t>& out) {
    if (packed.size() > std::numeric_limits<uInt>::max() || size > std::numeric_limits<uInt>::max()) {
        return false;
    }
    out.assign(size + 1, 0);  // one spare byte: a stream that would give more than `size` is caught
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return false;
    }
    // zlib's input pointer is not const in its declaration; it never writes through it.
    z.next_in = const_cast<Bytef*>(packed.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    out.resize(size);
    return whole;
}

}  // namespace

std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> central;
    for (const ZipEntry& e : entries) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crcOf(e.bytes);
        const auto size = static_cast<std::uint32_t>(e.bytes.size());
        const auto nameSize = static_cast<std::uint32_t>(e.name.size());
        put32(out, kLocalSignature);
        put16(out, kVersion);
        put16(out, kUtf8Names);
        put16(out, kStored);
        put16(out, 0);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, nameSize);
        put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());

        put32(central, kCentralSignature);
        put16(central, kVersion);
        put16(central, kVersion);
        put16(central, kUtf8Names);
        put16(central, kStored);
        put16(central, 0);
        put16(central, kDosDate);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, nameSize);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    const auto centralAt = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    return out;
}

ZipContents readZip(std::span<const std::uint8_t> bytes, std::size_t maxEntries, std::size_t maxEntryBytes) {
    ZipContents c;
    const Reader r(bytes);
    if (bytes.size() < kEndSize) {
        c.error = "The file is not an archive of recordings.";
        return c;
    }
    // The end record is the last one whose comment runs exactly to the end of the file.
    std::size_t end = std::string::npos;
    const std::size_t lowest = bytes.size() - kEndSize - std::min(bytes.size() - kEndSize, kMaxComment);
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
        if (r.u32(at) == kEndSignature && at + kEndSize + r.u16(at + 20) == bytes.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) {
        c.error = "The file is not an archive of recordings.";
        return c;
    }
    const std::uint32_t count = r.u16(end + 10);
    const std::uint32_t centralSize = r.u32(end + 12);
    const std::uint32_t centralAt = r.u32(end + 16);
    if (r.u16(end + 4) != 0 || r.u16(end + 6) != 0 || r.u16(end + 8) != count || centralAt > end ||
        centralSize > end - centralAt) {
        c.error = "The archive is damaged.";
        return c;
    }
    if (count > maxEntries) {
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
    std::size_t at = centralAt;
    const std::size_t centralEnd = static_cast<std::size_t>(centralAt) + centralSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at > centralEnd || centralEnd - at < kCentralSize || r.u32(at) != kCentralSignature) {
            return damaged();
        }
        const std::uint32_t flags = r.u16(at + 8);
        const std::uint32_t method = r.u16(at + 10);
        const std::uint32_t crc = r.u32(at + 16);
        const std::size_t packedSize = r.u32(at + 20);
        const std::size_t size = r.u32(at + 24);
        const std::size_t nameSize = r.u16(at + 28);
        const std::size_t extraSize = r.u16(at + 30);
        const std::size_t commentSize = r.u16(at + 32);
        const std::size_t localAt = r.u32(at + 42);
        const std::size_t next = at + kCentralSize + nameSize + extraSize + commentSize;
        if (next > centralEnd) {
            return damaged();
        }
        const std::string name = bareName(r.part(at + kCentralSize, nameSize));
        at = next;
        if (name.empty()) {
            continue;  // a folder, or a name no recording has
        }
        // The file's data follows its local header, and must lie before the central directory.
        bool usable = (flags & kEncrypted) == 0 && (method == kStored || method == kDeflated) &&
                      size <= maxEntryBytes && (method != kStored || packedSize == size) && localAt <= centralAt &&
                      r.has(localAt, kLocalSize) && r.u32(localAt) == kLocalSignature;
        std::size_t dataAt = 0;
        if (usable) {
            dataAt = localAt + kLocalSize + r.u16(localAt + 26) + r.u16(localAt + 28);
            usable = dataAt <= centralAt && packedSize <= centralAt - dataAt;
        }
        ZipEntry entry;
        entry.name = name;
        if (usable) {
            const std::span<const std::uint8_t> packed = r.part(dataAt, packedSize);
            if (method == kStored) {
                entry.bytes.assign(packed.begin(), packed.end());
            } else {
                usable = inflateExactly(packed, size, entry.bytes);
            }
        }
        usable = usable && crcOf(entry.bytes) == crc && names.insert(name).second;
        if (!usable) {
            ++c.skipped;
            continue;
        }
        c.entries.push_back(std::move(entry));
    }
    return c;
}

}  // namespace engine
