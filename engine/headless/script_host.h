#pragma once
// What a script's timed lines do, written once for every host that plays scripts (the headless runner and the
// desktop's script playback).

#include "engine/headless/script.h"
#include "engine/types.h"
#include "engine/view.h"

namespace engine {

/// A host as a script's timed lines see it. Points are design units (y up); the window size is pixels.
class ScriptHost {
public:
    ScriptHost() = default;
    virtual ~ScriptHost() = default;
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;
    ScriptHost(ScriptHost&&) = delete;
    ScriptHost& operator=(ScriptHost&&) = delete;

    virtual void touch(TouchPhase phase, Vec2 design, int finger) = 0;
    /// Down now, up in the frame after.
    virtual void tap(Vec2 design, int finger) = 0;
    virtual void backKey() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    /// Writes the running scene as a trace line.
    virtual void dump() = 0;
    virtual void resizeWindow(Size pixels) = 0;
};

/// Applies `command` to `host`; false for "quit", which the caller acts on (nothing is applied).
bool applyScriptCommand(const ScriptCommand& command, ScriptHost& host);

}  // namespace engine
