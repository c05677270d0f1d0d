#include "desktop/script_player.h"

#include "engine/director.h"
#include "engine/headless/script_host.h"
#include "engine/headless/trace.h"
#include "engine/layer.h"

namespace desktop {
namespace {

/// Frame times are sums of intervals; allow for their rounding.
constexpr double kTimeSlack = 1e-9;

/// The real window as a script sees it: touches at the window pixels of their design points, life-cycle calls,
/// dumps as trace lines. A tap's lift is left to the player, for the frame after.
class WindowScriptHost final : public engine::ScriptHost {
public:
    WindowScriptHost(engine::View& view, const ScriptPlayer::LifeCycle& lifeCycle, std::ostream& dumpOut, double t)
        : view_(view), lifeCycle_(lifeCycle), dumpOut_(dumpOut), t_(t) {}
    void touch(engine::TouchPhase phase, engine::Vec2 design, int finger) override {
        const engine::Vec2 px = view_.designToWindow(design);
        view_.touch(phase, finger, px.x, px.y);
    }
    void tap(engine::Vec2 design, int finger) override {
        touch(engine::TouchPhase::Down, design, finger);
        tapped = true;
    }
    void backKey() override { view_.keyReleased(engine::KeyCode::Back); }
    void background() override { call(lifeCycle_.enterBackground); }
    void foreground() override { call(lifeCycle_.enterForeground); }
    void dump() override {
        engine::TraceWriter trace(dumpOut_);
        trace.dump(t_, engine::Director::instance().runningScene());
    }
    void resizeWindow(engine::Size pixels) override {
        if (lifeCycle_.resizeWindow) {
            lifeCycle_.resizeWindow(pixels);
        }
    }

    bool tapped = false;  // a tap went down: its lift and the rest of the script wait for the next frame

private:
    static void call(const std::function<void()>& f) {
        if (f) {
            f();
        }
    }

    engine::View& view_;
    const ScriptPlayer::LifeCycle& lifeCycle_;
    std::ostream& dumpOut_;
    double t_;
};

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
    // parsed.script is a member, not a local variable, so without std::move the return would copy
    // it.
    return std::move(parsed.script);
}

ScriptPlayer::ScriptPlayer(std::vector<engine::ScriptCommand> commands, LifeCycle lifeCycle, std::ostream& dumpOut)
    : commands_(std::move(commands)), lifeCycle_(std::move(lifeCycle)), dumpOut_(dumpOut) {}

void ScriptPlayer::play(double t, engine::View& view) {
    if (tapUpPending_) {
        const engine::Vec2 px = view.designToWindow(tapPoint_);
        view.touch(engine::TouchPhase::Up, tapFinger_, px.x, px.y);
        tapUpPending_ = false;
    }
    WindowScriptHost host(view, lifeCycle_, dumpOut_, t);
    while (!quit_ && next_ < commands_.size() && commands_[next_].time <= t + kTimeSlack) {
        const engine::ScriptCommand& cmd = commands_[next_++];
        quit_ = !engine::applyScriptCommand(cmd, host);
        if (host.tapped) {
            tapUpPending_ = true;
            tapPoint_ = cmd.point;
            tapFinger_ = cmd.finger;
            return;  // the rest waits for the frame that delivers the press
        }
    }
}

}  // namespace desktop
