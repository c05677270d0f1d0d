#pragma once
// The headless runner's script: settings lines (window, seed, assets) and timed events ("at T ...").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace engine {

/// What a timed script line does.
enum class ScriptVerb : std::uint8_t { Down, Move, Up, Cancel, Tap, Back, Background, Foreground, Dump, Quit };

/// One "at T ..." line: the event, its virtual time in seconds after launch, a design point for touches.
struct ScriptCommand {
    double time = 0.0;
    ScriptVerb verb = ScriptVerb::Dump;
    Vec2 point;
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

/// Parses the whole script or reports its first bad line. Blank lines and comments (from a word starting with
/// '#' to the end of the line) are skipped.
struct ScriptParse {
    Script script;
    std::optional<ScriptError> error;
};
ScriptParse parseScript(std::string_view text);

/// The verb's word in scripts ("down", "tap", ...).
std::string_view verbName(ScriptVerb verb);

}  // namespace engine
