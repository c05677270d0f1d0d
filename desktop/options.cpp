/*
 * Turns the command line into an Options value in one pass from left to right, stopping at the
 * first argument it cannot accept. A branch that takes values first checks that they are there,
 * then converts or checks them, stores them and moves the index past them. The result carries
 * either options or an error text. Repeating an option replaces its earlier value, except that
 * screenshots add up.
 */
#include "desktop/options.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/headless/script.h"

namespace desktop {
namespace {

std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end check refuses 800px, where
    // it stops at the p. A number too large for long long arrives as an error code.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

/// A finite, non-negative number of seconds.
std::optional<double> parseSeconds(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts inf and nan, and neither is below zero, so the isfinite test is what
    // turns them away.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

/// The window size limit: beyond what any display or GL implementation offers.
constexpr long long kMaxWindowSide = 16384;

}  // namespace

ParseResult parseOptions(std::span<const std::string_view> args, const std::string& defaultAssets) {
    Options options;
    options.assets = defaultAssets;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // For --window 800 600 alone, i is 0 and left is 3 - 0 - 1 = 2, just enough. i is below
        // size() here, so the unsigned subtraction cannot wrap.
        const std::size_t left = args.size() - i - 1;  // values that follow this argument
        auto needs = [&](std::size_t count) { return left >= count; };
        if (arg == "--window") {
            if (!needs(2)) {
                return fail("--window needs a width and a height in pixels");
            }
            const auto w = parseInteger(args[i + 1]);
            const auto h = parseInteger(args[i + 2]);
            if (!w || !h) {
                return fail("--window needs whole numbers, got " + engine::quotedExcerpt(args[i + 1]) + " " +
                            engine::quotedExcerpt(args[i + 2]));
            }
            // Both limits are checked while the values are still long long; after them the casts
            // to int cannot lose anything.
            if (*w < 1 || *h < 1) {
                return fail("--window size must be at least 1 x 1 pixels");
            }
            if (*w > kMaxWindowSide || *h > kMaxWindowSide) {
                return fail("--window size must be at most " + std::to_string(kMaxWindowSide) + " pixels a side");
            }
            options.windowWidth = static_cast<int>(*w);
            options.windowHeight = static_cast<int>(*h);
            // Kept apart from the size so that an explicit 1024 768 still wins over a script's
            // window.
            options.windowGiven = true;
            i += 2;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--assets" || arg == "--script") {
            if (!needs(1) || args[i + 1].empty()) {
                return fail(std::string(arg) + " needs a path");
            }
            (arg == "--assets" ? options.assets : options.script) = std::string(args[i + 1]);
            // Or-ed so that a --script after --assets does not clear the flag.
            options.assetsGiven = options.assetsGiven || arg == "--assets";
            i += 1;
        } else if (arg == "--screenshot") {
            if (!needs(2)) {
                return fail("--screenshot needs a time in seconds and a file name");
            }
            const auto t = parseSeconds(args[i + 1]);
            // Tests whether a value is present, not whether it is nonzero, so time 0 is accepted.
            if (!t) {
                return fail("--screenshot time must be a number of seconds >= 0, got " +
                            engine::quotedExcerpt(args[i + 1]));
            }
            if (args[i + 2].empty()) {
                return fail("--screenshot needs a file name");
            }
            options.screenshots.push_back({*t, std::string(args[i + 2])});
            i += 2;
        } else if (arg == "--quit-after") {
            if (!needs(1)) {
                return fail("--quit-after needs a time in seconds");
            }
            const auto t = parseSeconds(args[i + 1]);
            if (!t) {
                return fail("--quit-after time must be a number of seconds >= 0, got " +
                            engine::quotedExcerpt(args[i + 1]));
            }
            options.quitAfter = *t;
            i += 1;
        } else if (arg == "--draw-stats") {
            options.drawStats = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still gives an error
            // instead of the help.
            options.help = true;
        } else {
            return fail("unknown option " + engine::quotedExcerpt(arg) + " (see --help)");
        }
    }
    return ParseResult{std::move(options), {}};
}

std::string usageText() {
    // The default size is repeated here as text and has to be changed together with the initial
    // values in Options.
    return "usage: pomvilla [options]\n"
           "  --window W H         window size in pixels (default 1024 768); the window is resizable\n"
           "  --fullscreen         fill the screen\n"
           "  --assets DIR         asset folder (default: the repository's assets)\n"
           "  --script FILE        play a headless-runner script in real time (its window, assets and seed lines\n"
           "                       apply unless --window or --assets are given; the window stays open after\n"
           "                       the script's last event unless it ends with quit)\n"
           "  --screenshot T FILE  save the frame drawn at virtual time T seconds as PNG (repeatable)\n"
           "  --quit-after T       quit after virtual time T seconds\n"
           "  --draw-stats         log the draw calls per frame whenever they change\n";
}

}  // namespace desktop
