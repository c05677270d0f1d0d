#pragma once
// The game's application object: fixes the GL attributes, the frame rate and the design resolution at launch,
// works out the phone adaptation, runs the first screen, and pauses and resumes the engine and the audio.

#include "engine/application.h"

namespace pomvilla {

/// The game's application object (exactly one lives; app_entry owns it). It holds no data of its own.
class PomvillaApp final : public engine::Application {
public:
    PomvillaApp();
    /// Shuts the audio down, releasing all music and effects.
    ~PomvillaApp() override;
    PomvillaApp(const PomvillaApp&) = delete;
    PomvillaApp& operator=(const PomvillaApp&) = delete;
    PomvillaApp(PomvillaApp&&) = delete;
    PomvillaApp& operator=(PomvillaApp&&) = delete;

    /// RGBA 8-8-8-8, depth 24, stencil 8, no multisampling.
    [[nodiscard]] engine::GlContextAttributes glContextAttributes() const override;
    /// Sets up the view, frame rate, projection, design resolution and phone values, then runs the main
    /// screen. Always true.
    bool launch() override;
    /// Pauses the engine, the music and the effects, and turns both volumes down to the smallest normal float.
    void enterBackground() override;
    /// Resumes the engine, the music and the effects; restores the music volume only when music is on.
    void enterForeground() override;

    /// Number of PomvillaApp objects alive in the process (the native entry's tests read it).
    [[nodiscard]] static int liveCount();
};

}  // namespace pomvilla
