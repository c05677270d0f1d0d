// Reading the list of pictures stored at a lower resolution than they are drawn at.

#include "engine/picture_scales.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {

namespace {

/// The number `text` as a whole, or NaN when it is not one.
float parseNumber(const std::string& text) {
    std::istringstream in(text);
    // Keeps the decimal sign a point whatever the global locale, so "0.5" reads the same
    // everywhere.
    in.imbue(std::locale::classic());
    float value = 0.0F;
    // Anything left after the number makes the whole word invalid: "2x" is refused, not read as 2.
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof()) {
        return std::nanf("");
    }
    return value;
}

}  // namespace

// Bad lines do not stop the reading: each adds a message to problems and the good lines still
// count.
PictureScales PictureScales::parse(const std::string& text, std::vector<std::string>& problems) {
    PictureScales scales;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the file.
        ++number;
        // Text with CRLF line ends leaves a carriage return here, which would otherwise end up
        // inside the quoted line of a message.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string name;
        std::string value;
        std::string extra;
        if (!(words >> name) || name.front() == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + " (\"" + line + "\")";
        // Exactly two words are accepted, so a file name containing a space is refused here.
        if (!(words >> value) || (words >> extra)) {
            problems.push_back(where + ": needs a file name and units per pixel");
            continue;
        }
        if (!assetPath(name)) {
            problems.push_back(where + ": not a bare file name");
            continue;
        }
        const float upp = parseNumber(value);
        // Written as a negated range so that NaN from parseNumber, which fails every comparison,
        // is refused too.
        if (!(upp > 0.0F && upp <= kMaxUnitsPerPixel)) {
            problems.push_back(where + ": units per pixel must be a number above 0 and at most 16");
            continue;
        }
        // A name listed twice keeps the later value, and no problem is noted.
        scales.scales_[name] = upp;
    }
    return scales;
}

float PictureScales::unitsPerPixel(const std::string& fileName) const {
    const auto it = scales_.find(fileName);
    return it != scales_.end() ? it->second : 1.0F;
}

PictureScales PictureScales::readFromAssetRoot() {
    const auto path = assetPath(kFileName);
    // An unresolved path and an unreadable file end the same way: a warning and an empty list,
    // which gives 1 for every picture.
    const auto bytes = path ? readPlainFile(*path) : std::nullopt;
    if (!bytes) {
        log(LogPriority::Warn, "engine",
            std::string(kFileName) + " missing: every picture is drawn at one unit a pixel");
        return {};
    }
    std::vector<std::string> problems;
    PictureScales scales = parse(std::string(bytes->begin(), bytes->end()), problems);
    for (const std::string& problem : problems) {
        log(LogPriority::Error, "engine", std::string(kFileName) + " " + problem + "; skipped");
    }
    return scales;
}

}  // namespace engine
