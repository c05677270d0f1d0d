// Parsing runner scripts line by line; the first malformed line stops the parse with a message naming it.

#include "engine/headless/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <sstream>

namespace engine {

namespace {

// Reads a runner script into memory under a size limit and turns it into a window size, seed,
// asset directory and a time-ordered list of commands. parseScript() cuts the text into lines,
// splits each into words and hands them to a LineParser, whose checks record an error instead of
// throwing. The first line with an error ends the parse, and a command is stored only if its whole
// line passed. The words are views into the script text, so that text must stay alive while
// parsing runs.
constexpr std::string_view kVerbs[] = {"down",       "move",       "up",   "cancel", "tap",   "back",
                                       "background", "foreground", "dump", "quit",   "window"};

// A # starts a comment only at the beginning of a word, so a#b stays one word. Treating \r as a
// blank lets files with CRLF line ends parse the same way.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') {
            ++j;
        }
        const std::string_view w = line.substr(i, j - i);
        if (w.front() == '#') {
            break;  // a comment runs to the end of the line
        }
        out.push_back(w);
        i = j;
    }
    return out;
}

std::optional<double> number(std::string_view w) {
    double v = 0.0;
    const char* first = w.data();
    const char* last = w.data() + w.size();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (!w.empty() && w.front() == '+') {
        ++first;
    }
    const auto res = std::from_chars(first, last, v);
    // Trailing characters refuse the word, so 1.5s is no number. from_chars also reads inf and
    // nan, which the last test turns away.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::uint64_t> wholeNumber(std::string_view w) {
    std::uint64_t v = 0;
    const auto res = std::from_chars(w.data(), w.data() + w.size(), v);
    // Parsing into an unsigned type refuses signs, 1.5 stops at the point, and a value over 64
    // bits is reported out of range.
    if (res.ec != std::errc() || res.ptr != w.data() + w.size() || w.empty()) {
        return std::nullopt;
    }
    return v;
}

std::string quoted(std::string_view w) {
    return quotedExcerpt(w);
}

std::string largerThanTheBound() {
    return "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
}

/// Collects the first error; every check below returns false once one is set.
class LineParser {
public:
    static constexpr std::uint64_t kMaxSide = 65535;  // pixels of a window side

    LineParser(int line, std::vector<std::string_view> w) : line_(line), w_(std::move(w)) {}

    bool fail(std::string message) {
        error = ScriptError{line_, std::move(message)};
        return false;
    }
    // Counts the command word too, so window W H is 3 words. The accessors below index the words
    // without a bounds test, so call this, or test the size, before them.
    bool count(std::size_t wanted, std::string_view usage) {
        if (w_.size() < wanted) {
            return fail("missing argument: expected " + std::string(usage));
        }
        if (w_.size() > wanted) {
            return fail("too many arguments: expected " + std::string(usage) + ", got extra " + quoted(w_[wanted]));
        }
        return true;
    }
    std::optional<double> num(std::size_t i, std::string_view what) {
        if (auto v = number(w_[i])) {
            return v;
        }
        fail("expected a number for " + std::string(what) + ", got " + quoted(w_[i]));
        return std::nullopt;
    }
    /// A touch coordinate within the script's bounds (so it stays finite as a float, too).
    std::optional<double> coordinate(std::size_t i, std::string_view what) {
        const auto v = num(i, what);
        // The bound is below 2^24, so whole coordinates also survive the conversion to float
        // exactly.
        if (v && std::abs(*v) > kMaxScriptCoordinate) {
            fail("expected " + std::string(what) + " from -1000000 to 1000000, got " + quoted(w_[i]));
            return std::nullopt;
        }
        return v;
    }
    /// A window size "W H" at words i and i + 1: whole numbers of pixels from 1 to 65535.
    std::optional<Size> windowSize(std::size_t i, std::string_view usage) {
        const auto width = wholeNumber(w_[i]);
        const auto height = wholeNumber(w_[i + 1]);
        if (!width || !height || *width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide) {
            fail("expected " + std::string(usage) + " with W and H whole numbers of pixels from 1 to 65535, got " +
                 quoted(w_[i]) + " " + quoted(w_[i + 1]));
            return std::nullopt;
        }
        return Size{static_cast<float>(*width), static_cast<float>(*height)};
    }
    [[nodiscard]] const std::vector<std::string_view>& w() const { return w_; }
    std::optional<ScriptError> error;

private:
    int line_;
    std::vector<std::string_view> w_;
};

}  // namespace

std::string_view verbName(ScriptVerb verb) {
    // Relies on kVerbs listing the names in the order of ScriptVerb; parseScript() uses the same
    // match to turn an index back into a verb.
    return kVerbs[static_cast<std::size_t>(verb)];
}

std::optional<std::string> readScriptStream(std::istream& in, std::string& error) {
    std::string text;
    std::array<char, 65536> chunk{};
    // Keeps at most one byte past the limit. That extra byte tells a script of exactly
    // kMaxScriptBytes, which is accepted, from a longer one, without reading an endless stream to
    // its end.
    while (text.size() <= kMaxScriptBytes) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        text.append(chunk.data(), std::min(got, kMaxScriptBytes + 1 - text.size()));
        // A short read at the end of input sets the fail and eof bits but not the bad bit, so only
        // a real read error lands here.
        if (in.bad()) {
            error = "cannot read the script";
            return std::nullopt;
        }
        if (got < chunk.size()) {
            break;
        }
    }
    if (text.size() > kMaxScriptBytes) {
        error = largerThanTheBound();
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readScriptFile(const std::string& path, std::string& error) {
    const std::string named = "cannot read script \"" + path + "\"";
    const auto closeFile = [](std::FILE* f) { std::fclose(f); };  // NOLINT(cppcoreguidelines-owning-memory)
    const std::unique_ptr<std::FILE, decltype(closeFile)> file(std::fopen(path.c_str(), "rb"), closeFile);
    if (!file) {
        error = named + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // fopen() can succeed on a directory opened for reading, and only a later read would fail, so
    // directories are turned away here.
    if (::fstat(::fileno(file.get()), &st) != 0 || S_ISDIR(st.st_mode)) {
        error = named + ": it is a directory";
        return std::nullopt;
    }
    std::string text;
    std::array<char, 65536> chunk{};
    while (text.size() <= kMaxScriptBytes) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        text.append(chunk.data(), std::min(got, kMaxScriptBytes + 1 - text.size()));
        if (got < chunk.size()) {
            break;
        }
    }
    // fread() returns a short count both at the end of the file and on an error, so the loop's
    // exit alone does not tell them apart.
    if (std::ferror(file.get()) != 0) {
        error = named + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (text.size() > kMaxScriptBytes) {
        error = "script \"" + path + "\": " + largerThanTheBound();
        return std::nullopt;
    }
    return text;
}

ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    if (text.size() > kMaxScriptBytes) {
        out.error = ScriptError{0, largerThanTheBound()};
        return out;
    }
    double lastTime = 0.0;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // With no newline left, find() returns npos and min() makes the line end at the end of the
        // text. For "a\nb" the lines cover offsets 0 to 1 and 2 to 3.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (raw.size() > kMaxScriptLineBytes) {
            out.error =
                ScriptError{lineNo, "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"};
            return out;
        }
        LineParser p(lineNo, words(raw));
        const auto& w = p.w();
        if (w.empty()) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        // Settings may stand anywhere in the script, even after commands, and a repeated one
        // replaces the earlier value.
        if (w[0] == "window") {
            if (p.count(3, "window W H")) {
                if (const auto size = p.windowSize(1, "window W H")) {
                    out.script.window = *size;
                }
            }
        } else if (w[0] == "seed") {
            if (p.count(2, "seed N")) {
                const auto seed = wholeNumber(w[1]);
                if (!seed || *seed > std::numeric_limits<std::uint32_t>::max()) {
                    p.fail("expected seed N with N a whole number from 0 to 4294967295, got " + quoted(w[1]));
                } else {
                    out.script.seed = static_cast<std::uint32_t>(*seed);
                }
            }
        } else if (w[0] == "assets") {
            if (p.count(2, "assets DIR")) {
                out.script.assets = std::string(w[1]);
            }
        } else if (w[0] == "at") {
            if (w.size() < 3) {
                p.fail("missing argument: expected at T EVENT ...");
            } else if (const auto t = p.num(1, "the time T")) {
                ScriptCommand cmd;
                cmd.line = lineNo;
                cmd.time = *t;
                std::size_t verb = 0;
                // Stops at the size of kVerbs, 11, when no name matches; that value is tested
                // below, before the cast to ScriptVerb.
                while (verb < std::size(kVerbs) && kVerbs[verb] != w[2]) {
                    ++verb;
                }
                if (*t < 0.0) {
                    p.fail("expected a time T of 0 or more, got " + quoted(w[1]));
                } else if (*t > kMaxScriptTime) {
                    p.fail("expected a time T in seconds from 0 to 3600, got " + quoted(w[1]));
                } else if (*t < lastTime) {
                    // Equal times pass, so several events can share one moment and keep their
                    // order in the file.
                    std::ostringstream msg;
                    msg << "time " << w[1] << " is earlier than the line before (" << lastTime << ")";
                    p.fail(msg.str());
                } else if (verb == std::size(kVerbs)) {
                    p.fail("unknown event " + quoted(w[2]) +
                           ": expected down, move, up, cancel, tap, back, background, foreground, dump, quit or "
                           "window");
                } else {
                    cmd.verb = static_cast<ScriptVerb>(verb);
                    // The touch verbs are the first five names, down to tap, so this comparison
                    // holds only while they stay in front of the others in ScriptVerb and kVerbs.
                    const bool touch = verb <= static_cast<std::size_t>(ScriptVerb::Tap);
                    const bool window = cmd.verb == ScriptVerb::Window;
                    const std::string usage = "at T " + std::string(w[2]) +
                                              (touch    ? " X Y [FINGER]"
                                               : window ? " W H"
                                                        : "");
                    // A touch line may name its finger after X Y; without one it is finger 0.
                    const std::size_t wanted = touch ? std::clamp<std::size_t>(w.size(), 5, 6) : window ? 5 : 3;
                    // count() must stay on the left of &&, so that it checks lines of every verb
                    // and not just window. For a touch line of 4 words `wanted` is 5 and an
                    // argument is missing; with 5 or 6 words it matches; with 8 it is 6 and the
                    // seventh word is named as extra.
                    if (p.count(wanted, usage) && window) {
                        if (const auto size = p.windowSize(3, usage)) {
                            cmd.window = *size;
                        }
                    } else if (!p.error && touch) {
                        const auto x = p.coordinate(3, "X");
                        // Y is not parsed once X has failed, so the message stays about X.
                        const auto y = x ? p.coordinate(4, "Y") : std::nullopt;
                        if (x && y) {
                            cmd.point = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
                        }
                        if (x && y && w.size() == 6) {
                            const auto finger = wholeNumber(w[5]);
                            if (!finger || *finger > static_cast<std::uint64_t>(kMaxScriptFinger)) {
                                p.fail("expected a FINGER from 0 to 9, got " + quoted(w[5]));
                            } else {
                                cmd.finger = static_cast<int>(*finger);
                            }
                        }
                    }
                    // Events without arguments, such as back and dump, arrive here with just the
                    // word count checked. lastTime moves only with a stored command.
                    if (!p.error) {
                        lastTime = *t;
                        out.script.commands.push_back(cmd);
                    }
                }
            }
        } else {
            p.fail("unknown command " + quoted(w[0]) + ": expected window, seed, assets or at");
        }
        if (p.error) {
            out.error = p.error;
            return out;
        }
        if (end == text.size()) {
            break;
        }
    }
    return out;
}

}  // namespace engine
