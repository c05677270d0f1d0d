// Telling the name voices and the other voice lines from the rest of the sounds by their file names.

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

bool isSpokenLine(std::string_view fileName) {
    std::string_view s = fileName;
    if (takeWord(s, "Animation_Hello_")) {
        return takeNumber(s) && s == ".mp3";
    }
    if (!takeWord(s, "Lang_") || !takeNumber(s) || !takeWord(s, "_")) {
        return false;
    }
    if (takeWord(s, "SplashVocal")) {
        return s == ".mp3";
    }
    return takeWord(s, "Level_") && takeNumber(s) && s == "_Intro.mp3";
}

}  // namespace engine
