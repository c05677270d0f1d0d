// Fuzzes the reader of archives of takes: any bytes either read as an archive whose files are within the bounds
// asked for, have bare printable names, none twice, or are refused with a sentence; an archive that was read
// reads the same once written again.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "engine/zip_archive.h"

namespace {

constexpr std::size_t kMaxEntries = 16;
constexpr std::size_t kMaxEntryBytes = 1U << 16U;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ZipContents c =
        engine::readZip(std::span<const std::uint8_t>(data, size), kMaxEntries, kMaxEntryBytes);
    if (!c.ok()) {
        if (!c.entries.empty()) {
            __builtin_trap();  // a refused archive hands back no file
        }
        return 0;
    }
    if (c.entries.size() + static_cast<std::size_t>(c.skipped) > kMaxEntries) {
        __builtin_trap();
    }
    std::set<std::string> names;
    for (const engine::ZipEntry& e : c.entries) {
        if (e.bytes.size() > kMaxEntryBytes || e.name.empty() || e.name.find_first_of("/\\") != std::string::npos ||
            !names.insert(e.name).second) {
            __builtin_trap();
        }
    }
    const engine::ZipContents again = engine::readZip(engine::writeZip(c.entries), kMaxEntries, kMaxEntryBytes);
    if (!again.ok() || again.skipped != 0 || again.entries.size() != c.entries.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        if (again.entries[i].name != c.entries[i].name || again.entries[i].bytes != c.entries[i].bytes) {
            __builtin_trap();
        }
    }
    return 0;
}
