// Telling the name voices from the other sounds by their file names.

#include "engine/name_ducking.h"

namespace engine {

namespace {

/// Takes a run of at least one decimal digit from the front of `s`; false when there is none.
bool takeNumber(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
        ++n;
    }
    s.remove_prefix(n);
    return n > 0;
}

/// Takes `word` from the front of `s`; false when `s` does not start with it.
bool takeWord(std::string_view& s, std::string_view word) {
    if (!s.starts_with(word)) {
        return false;
    }
    s.remove_prefix(word.size());
    return true;
}

}  // namespace

bool isNameVoice(std::string_view fileName) {
    std::string_view s = fileName;
    if (!takeWord(s, "Lang_") || !takeNumber(s) || !takeWord(s, "_Level")) {
        return false;
    }
    if (takeWord(s, "Name_")) {
        return takeNumber(s) && s == ".mp3";
    }
    return takeWord(s, "_") && takeNumber(s) && takeWord(s, "_") && takeNumber(s) && s == ".mp3";
}

}  // namespace engine
