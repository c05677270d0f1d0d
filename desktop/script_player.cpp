#include "desktop/script_player.h"

#include "engine/director.h"
#include "engine/headless/trace.h"
#include "engine/layer.h"

namespace desktop {
namespace {

/// Frame times are sums of intervals; allow for their rounding.
constexpr double kTimeSlack = 1e-9;

static_assert(static_cast<int>(engine::ScriptVerb::Down) == static_cast<int>(engine::TouchPhase::Down) &&
                  static_cast<int>(engine::ScriptVerb::Move) == static_cast<int>(engine::TouchPhase::Move) &&
                  static_cast<int>(engine::ScriptVerb::Up) == static_cast<int>(engine::TouchPhase::Up) &&
                  static_cast<int>(engine::ScriptVerb::Cancel) == static_cast<int>(engine::TouchPhase::Cancel),
              "the script's touch verbs are the touch phases, in the same order");

}  // namespace

std::optional<engine::Script> loadScript(const std::string& file, std::string& error) {
    const std::optional<std::string> text = engine::readScriptFile(file, error);
    if (!text) {
        return std::nullopt;
    }
    engine::ScriptParse parsed = engine::parseScript(*text);
    if (parsed.error) {
        error = "script " + file + " line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
        return std::nullopt;
    }
    return std::move(parsed.script);
}

ScriptPlayer::ScriptPlayer(std::vector<engine::ScriptCommand> commands, LifeCycle lifeCycle, std::ostream& dumpOut)
    : commands_(std::move(commands)), lifeCycle_(std::move(lifeCycle)), dumpOut_(dumpOut) {}

void ScriptPlayer::touch(engine::ScriptVerb verb, engine::Vec2 design, int finger, engine::View& view) const {
    const engine::Vec2 px = view.designToWindow(design);
    // The touch verbs stand in the script's verb list in the order of the touch phases.
    if (verb <= engine::ScriptVerb::Cancel) {
        view.touch(static_cast<engine::TouchPhase>(verb), finger, px.x, px.y);
    }
}

void ScriptPlayer::play(double t, engine::View& view) {
    if (tapUpPending_) {
        touch(engine::ScriptVerb::Up, tapPoint_, tapFinger_, view);
        tapUpPending_ = false;
    }
    while (!quit_ && next_ < commands_.size() && commands_[next_].time <= t + kTimeSlack) {
        const engine::ScriptCommand& cmd = commands_[next_++];
        switch (cmd.verb) {
            case engine::ScriptVerb::Down:
            case engine::ScriptVerb::Move:
            case engine::ScriptVerb::Up:
            case engine::ScriptVerb::Cancel:
                touch(cmd.verb, cmd.point, cmd.finger, view);
                break;
            case engine::ScriptVerb::Tap:
                touch(engine::ScriptVerb::Down, cmd.point, cmd.finger, view);
                tapUpPending_ = true;
                tapPoint_ = cmd.point;
                tapFinger_ = cmd.finger;
                return;  // the rest waits for the frame that delivers the press
            case engine::ScriptVerb::Back:
                view.keyReleased(engine::KeyCode::Back);
                break;
            case engine::ScriptVerb::Background:
                if (lifeCycle_.enterBackground) {
                    lifeCycle_.enterBackground();
                }
                break;
            case engine::ScriptVerb::Foreground:
                if (lifeCycle_.enterForeground) {
                    lifeCycle_.enterForeground();
                }
                break;
            case engine::ScriptVerb::Dump: {
                engine::TraceWriter trace(dumpOut_);
                trace.dump(t, engine::Director::instance().runningScene());
                break;
            }
            case engine::ScriptVerb::Quit:
                quit_ = true;
                break;
            case engine::ScriptVerb::Window:
                if (lifeCycle_.resizeWindow) {
                    lifeCycle_.resizeWindow(cmd.window);
                }
                break;
        }
    }
}

}  // namespace desktop
