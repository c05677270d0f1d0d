// A script's timed lines reach the host they are applied to: each verb its own call, with its point, finger and
// window size; "quit" is the caller's.

#include "engine/headless/script_host.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::TouchPhase;
using engine::Vec2;

/// Writes each call it receives as a line.
class NotingHost final : public engine::ScriptHost {
public:
    void touch(TouchPhase phase, Vec2 design, int finger) override {
        // The phase's numeric value picks the word, so this order has to match the order of the
        // TouchPhase enumerators; a mismatch would note the wrong word.
        static constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
        note(std::string(kPhases[static_cast<int>(phase)]), design, finger);
    }
    void tap(Vec2 design, int finger) override { note("tap", design, finger); }
    void backKey() override { calls.emplace_back("back"); }
    void background() override { calls.emplace_back("background"); }
    void foreground() override { calls.emplace_back("foreground"); }
    void dump() override { calls.emplace_back("dump"); }
    void resizeWindow(Size pixels) override {
        std::ostringstream line;
        line << "window " << pixels.width << " " << pixels.height;
        calls.push_back(line.str());
    }

    std::vector<std::string> calls;

private:
    void note(const std::string& what, Vec2 design, int finger) {
        std::ostringstream line;
        // Default stream formatting writes a whole number without a fraction, so point 10, 20 with
        // finger 0 reads "down 10 20 0" and can be compared as plain text.
        line << what << " " << design.x << " " << design.y << " " << finger;
        calls.push_back(line.str());
    }
};

TEST(ScriptHostTest, EveryVerbReachesTheHostWithItsPointFingerAndSize) {
    // The times never go down, and commands that share a time are expected back in the order
    // written. The "back" after "quit" is there to show what follows a quit.
    const engine::ScriptParse parsed = engine::parseScript(
        "at 1 down 10 20\nat 1 move 11 21 3\nat 1 up 12 22 3\nat 1 cancel 13 23\nat 1 tap 14 24 9\nat 2 back\n"
        "at 2 background\nat 2 foreground\nat 2 dump\nat 2 window 600 800\nat 3 quit\nat 4 back\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    NotingHost host;
    std::vector<bool> goOn;
    // The loop notes each answer but does not act on it, so the command after "quit" is applied
    // too.
    for (const engine::ScriptCommand& command : parsed.script.commands) {
        goOn.push_back(engine::applyScriptCommand(command, host));
    }
    // Twelve commands leave eleven calls, since "quit" makes none. Touch lines without a finger,
    // such as "down 10 20", arrive with finger 0.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"down 10 20 0", "move 11 21 3", "up 12 22 3", "cancel 13 23 0", "tap 14 24 9",
                                        "back", "background", "foreground", "dump", "window 600 800", "back"}));
    EXPECT_EQ(goOn, (std::vector<bool>{true, true, true, true, true, true, true, true, true, true, false, true}))
        << "quit applies nothing and tells the caller";
}

}  // namespace
