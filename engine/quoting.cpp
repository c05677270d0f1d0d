// Quoting untrusted words for log and error lines.

#include "engine/quoting.h"

#include <array>
#include <cstdio>

namespace engine {

std::string quotedExcerpt(std::string_view word) {
    constexpr std::size_t kShown = 40;  // bytes of the excerpt as written, escapes included
    std::string shown;
    bool cut = false;
    std::size_t i = 0;
    while (i < word.size()) {
        const auto c = static_cast<unsigned char>(word[i]);
        std::string piece;
        std::size_t used = 1;
        if (c < 0x20U || c == 0x7FU || c == '"' || c == '\\') {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02x", static_cast<unsigned>(c));
            piece = hex.data();
        } else {
            // A whole UTF-8 character at once: a lead byte and the continuation bytes after it.
            while (c >= 0x80U && i + used < word.size() &&
                   (static_cast<unsigned char>(word[i + used]) & 0xC0U) == 0x80U) {
                ++used;
            }
            piece = std::string(word.substr(i, used));
        }
        if (shown.size() + piece.size() > kShown) {
            cut = true;
            break;
        }
        shown += piece;
        i += used;
    }
    return "\"" + shown + (cut ? "...\"" : "\"");
}

}  // namespace engine
