#pragma once
// The headless runner's script: settings lines (window, seed, assets) and timed events ("at T ...").

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/quoting.h"  // error lines quote the script's words with quotedExcerpt
#include "engine/types.h"

namespace engine {

/// What a timed script line does.
enum class ScriptVerb : std::uint8_t { Down, Move, Up, Cancel, Tap, Back, Background, Foreground, Dump, Quit, Window };

/// One "at T ..." line: the event, its virtual time in seconds after launch, a design point and a finger for
/// touches, the window's new pixel size for "window W H" (the window turned or resized mid-run).
struct ScriptCommand {
    double time = 0.0;
    ScriptVerb verb = ScriptVerb::Dump;
    Vec2 point;
    int finger = 0;  // 0 to kMaxScriptFinger; touch lines may name it after X Y
    Size window;
    int line = 0;  // 1-based line number in the script
};

/// A parsed script. Settings apply before launch wherever they stand in the file.
struct Script {
    Size window{1024, 768};
    std::optional<std::uint32_t> seed;
    std::optional<std::string> assets;
    std::vector<ScriptCommand> commands;  // in time order
};

/// Why a script was refused: the line and what was expected there.
struct ScriptError {
    int line = 0;
    std::string message;
};

/// The bounds of a script: its size, the length of one line, the time of an event and a touch coordinate.
/// They keep the work of a careless or hostile script in proportion (at most an hour of virtual time).
inline constexpr std::size_t kMaxScriptBytes = 1048576;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;
inline constexpr double kMaxScriptTime = 3600.0;           // virtual seconds after launch
inline constexpr double kMaxScriptCoordinate = 1000000.0;  // design units either way from the origin
/// Touch lines name fingers 0 to 9 (two hands).
inline constexpr int kMaxScriptFinger = 9;

/// Parses the whole script or reports its first bad line. Blank lines and comments (from a word starting with
/// '#' to the end of the line) are skipped.
struct ScriptParse {
    Script script;
    std::optional<ScriptError> error;
};
ScriptParse parseScript(std::string_view text);

/// Reads a script of at most kMaxScriptBytes from a file or a stream (more is never read). On failure returns
/// nullopt and sets `error` to one line without the program name ("cannot read script ...", "... larger than").
std::optional<std::string> readScriptFile(const std::string& path, std::string& error);
std::optional<std::string> readScriptStream(std::istream& in, std::string& error);

/// The verb's word in scripts ("down", "tap", ...).
std::string_view verbName(ScriptVerb verb);

}  // namespace engine
