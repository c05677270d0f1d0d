// A script's timed lines applied to a host.

#include "engine/headless/script_host.h"

namespace engine {

// Turns one timed command into at most one call on the host; the command's time is not looked at
// here, so waiting for it stays with the caller. The assertion guards the cast below: with either
// enum reordered, a scripted Down could arrive as another phase.
static_assert(static_cast<int>(ScriptVerb::Down) == static_cast<int>(TouchPhase::Down) &&
                  static_cast<int>(ScriptVerb::Move) == static_cast<int>(TouchPhase::Move) &&
                  static_cast<int>(ScriptVerb::Up) == static_cast<int>(TouchPhase::Up) &&
                  static_cast<int>(ScriptVerb::Cancel) == static_cast<int>(TouchPhase::Cancel),
              "the script's touch verbs are the touch phases, in the same order");

bool applyScriptCommand(const ScriptCommand& command, ScriptHost& host) {
    switch (command.verb) {
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
        case ScriptVerb::Cancel:
            // The four touch verbs share this call because their numeric values equal the phases',
            // so Up passes through as TouchPhase::Up.
            host.touch(static_cast<TouchPhase>(command.verb), command.point, command.finger);
            break;
        case ScriptVerb::Tap:
            host.tap(command.point, command.finger);
            break;
        case ScriptVerb::Back:
            host.backKey();
            break;
        case ScriptVerb::Background:
            host.background();
            break;
        case ScriptVerb::Foreground:
            host.foreground();
            break;
        case ScriptVerb::Dump:
            host.dump();
            break;
        case ScriptVerb::Quit:
            // No host method is called; the return value alone carries the quit.
            return false;
        case ScriptVerb::Window:
            host.resizeWindow(command.window);
            break;
    }
    return true;
}

}  // namespace engine
