// Reading the list of pictures stored at a lower resolution than they are drawn at.

#include "engine/picture_scales.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/quoting.h"

namespace engine {

namespace {

/// The number `text` as a whole, or NaN when it is not one.
float parseNumber(const std::string& text) {
    std::istringstream in(text);
    // The classic locale keeps the decimal point a '.' whatever global locale the program has set.
    in.imbue(std::locale::classic());
    float value = 0.0F;
    // The peek refuses leftovers: "2;" yields 2 with the semicolon still waiting and so becomes
    // NaN, which then fails the range test in parse().
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof()) {
        return std::nanf("");
    }
    return value;
}

/// The list's bytes when it is a plain file within the bound; otherwise nullopt and the one line about it.
std::optional<std::string> readList() {
    const std::string name = PictureScales::kFileName;
    const auto path = assetPath(name);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        log(LogPriority::Warn, "engine", name + " missing: every picture is drawn at one unit a pixel");
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never loaded; exactly 65536 bytes still
    // passes.
    if (static_cast<std::uint64_t>(st.st_size) > PictureScales::kMaxFileBytes) {
        log(LogPriority::Error, "engine",
            name + " is " + std::to_string(st.st_size) + " bytes, over the bound of " +
                std::to_string(PictureScales::kMaxFileBytes) + ": every picture is drawn at one unit a pixel");
        return std::nullopt;
    }
    const auto bytes = readPlainFile(*path);
    // The size is tested again on the bytes themselves, because the file can change between stat
    // and the read.
    if (!bytes || bytes->size() > PictureScales::kMaxFileBytes) {
        log(LogPriority::Error, "engine", name + " cannot be read: every picture is drawn at one unit a pixel");
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

PictureScales PictureScales::parse(const std::string& text, std::vector<Problem>& problems) {
    PictureScales scales;
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A list with CRLF line ends leaves the '\r' on the line; without this it would show up as
        // \x0d in the quoted excerpt.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string name;
        std::string value;
        std::string extra;
        // A successful read gives at least one character, so front() is valid here; blank lines
        // fail the read.
        if (!(words >> name) || name.front() == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + " " + quotedExcerpt(line);
        // Exactly two words pass: a lone name fails the first read, and a third word makes the
        // second one succeed.
        if (!(words >> value) || (words >> extra)) {
            problems.push_back({ProblemKind::NotTwoWords, where + ": needs a file name and units per pixel"});
            continue;
        }
        if (!assetPath(name)) {
            problems.push_back({ProblemKind::NotABareName, where + ": not a bare file name"});
            continue;
        }
        const float upp = parseNumber(value);
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // too. 0 is refused and 16 accepted; the message below spells out the 16, so change it
        // together with kMaxUnitsPerPixel.
        if (!(upp > 0.0F && upp <= kMaxUnitsPerPixel)) {
            problems.push_back(
                {ProblemKind::BadValue, where + ": units per pixel must be a number above 0 and at most 16"});
            continue;
        }
        // A name listed twice keeps the value of its last valid line.
        scales.scales_[name] = upp;
    }
    return scales;
}

// Runs the other overload and drops the kinds; the texts are appended, so whatever the caller
// already had in the vector stays.
PictureScales PictureScales::parse(const std::string& text, std::vector<std::string>& problems) {
    std::vector<Problem> found;
    PictureScales scales = parse(text, found);
    for (Problem& p : found) {
        problems.push_back(std::move(p.text));
    }
    return scales;
}

float PictureScales::unitsPerPixel(const std::string& fileName) const {
    const auto it = scales_.find(fileName);
    return it != scales_.end() ? it->second : 1.0F;
}

PictureScales PictureScales::readFromAssetRoot() {
    const std::optional<std::string> text = readList();
    if (!text) {
        return {};
    }
    std::vector<Problem> problems;
    PictureScales scales = parse(*text, problems);
    // One line for each kind of problem: its first line, and how many more there are like it.
    constexpr std::size_t kKinds = 3;
    // Both arrays are indexed by the value of ProblemKind, so kKinds must grow with the enum, or
    // at() throws. The pointers lead into `problems`, which must not change until the lines are
    // logged.
    std::array<const Problem*, kKinds> first{};
    std::array<std::size_t, kKinds> more{};
    for (const Problem& p : problems) {
        const auto kind = static_cast<std::size_t>(p.kind);
        if (first.at(kind) == nullptr) {
            first.at(kind) = &p;
        } else {
            ++more.at(kind);
        }
    }
    // Goes by kind, not by line number. Three bad values give one log line, quoting the first and
    // ending in "(and 2 more lines like it)".
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        if (first.at(kind) == nullptr) {
            continue;
        }
        std::string line = std::string(kFileName) + " " + first.at(kind)->text + "; skipped";
        if (more.at(kind) > 0) {
            line +=
                " (and " + std::to_string(more.at(kind)) + " more line" + (more.at(kind) == 1 ? "" : "s") + " like it)";
        }
        log(LogPriority::Error, "engine", line);
    }
    return scales;
}

}  // namespace engine
