// The desktop program: opens a window, starts the game and runs it until the window closes.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_entry.h"
#include "desktop/allocator.h"
#include "desktop/display_errors.h"
#include "desktop/host_session.h"
#include "desktop/options.h"
#include "desktop/script_player.h"
#include "desktop/session_plan.h"
#include "desktop/shader_cache.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/backends/sdl_audio_device.h"
#include "engine/backends/sdl_capture.h"
#include "engine/capture.h"
#include "engine/director.h"
#include "engine/host_start.h"
#include "engine/log.h"
#include "engine/sound/mixer_audio.h"

#ifndef POMVILLA_ASSET_DIR
// Default asset folder when the build names none; being relative, it depends on the working
// directory.
#define POMVILLA_ASSET_DIR "assets"
#endif

namespace {

// Exit codes: 2 when the command line or the session plan is refused, 1 when the display or the
// game cannot start. The loop's own status is also 1 after a failed or missed screenshot.
constexpr int kBadInput = 2;
constexpr int kCannotRun = 1;

void errorLine(const std::string& message) {
    std::fprintf(stderr, "pomvilla: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    desktop::setUpAllocator();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseOptions(args, POMVILLA_ASSET_DIR);
    if (!parsed.options) {
        errorLine(parsed.error);
        return kBadInput;
    }
    const desktop::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    std::string error;
    std::optional<desktop::SessionPlan> plan = desktop::planSession(options, error);
    if (!plan) {
        errorLine(error);
        return kBadInput;
    }
    if (plan->assetsMissing) {
        engine::log(engine::LogPriority::Warn, "desktop",
                    "asset folder " + plan->assets + " not found; pictures show placeholders");
    }
    // Refers into plan, which therefore has to stay alive and unchanged while the script is in
    // use.
    const std::optional<engine::Script>& script = plan->script;

    // The display first: without one there is nothing to start the game for. The shader cache is settled
    // before the GL driver loads.
    desktop::turnOffUnwritableShaderCache();
    desktop::installDisplayErrorHandlers();
    if (!desktop::initVideo(error)) {
        errorLine(error);
        return kCannotRun;
    }

    // Declared before the callbacks because they capture it by reference: openHost fills it,
    // attach and detach use it, and closeHost destroys it.
    std::unique_ptr<desktop::HostSession> session;
    engine::HostStart start;
    start.assetRoot = plan->assets;
    // Without a script, or with one that sets no seed, this stays empty.
    start.seed = script ? script->seed : std::nullopt;
    start.openHost = [&session, &plan](const engine::GlContextAttributes& gl, std::string& why) {
        session = desktop::HostSession::open(plan->window, gl, why);
        return session != nullptr;
    };
    start.closeHost = [&session] {
        session.reset();
        engine::setCapture(nullptr);
    };
    start.makeAudio = [] { return std::make_unique<engine::MixerAudio>(std::make_unique<engine::SdlAudioDevice>()); };
    start.attach = [&session] {
        engine::setCapture(std::make_unique<engine::SdlCapture>());
        session->attachToEngine("Pomvilla");
    };
    // The session's destructor detaches as well; after this call that second detach does nothing.
    start.detach = [&session] { session->detachFromEngine(); };
    start.reportFailure = [](const std::string& message) { errorLine(message); };
    if (!pomvilla::startGame(start)) {
        SDL_Quit();
        return kCannotRun;
    }

    desktop::LoopSettings loop;
    // realTime keeps its default of true, so frames are paced by the clock.
    loop.screenshots = options.screenshots;
    loop.quitAfter = options.quitAfter;
    loop.drawStats = options.drawStats;
    desktop::LoopHooks hooks;
    hooks.enterBackground = [] {
        if (engine::Application* a = engine::Application::current()) {
            a->enterBackground();
        }
    };
    hooks.enterForeground = [] {
        if (engine::Application* a = engine::Application::current()) {
            a->enterForeground();
        }
    };
    // Lives outside the if below because the hooks hold a reference to it while run() is looping.
    std::optional<desktop::ScriptPlayer> player;
    if (script) {
        // "window W H" resizes the real window; the view follows when the window system reports the new size.
        auto resize = [&session](engine::Size pixels) {
            SDL_SetWindowSize(session->window().handle(), static_cast<int>(pixels.width),
                              static_cast<int>(pixels.height));
        };
        // The script gets the same life-cycle functions as the window events, so both take one
        // path into the application.
        player.emplace(script->commands,
                       desktop::ScriptPlayer::LifeCycle{hooks.enterBackground, hooks.enterForeground, resize},
                       std::cout);
        // Runs ahead of each director step with the time before that step: the first call gets 0,
        // and its input reaches the view before the first step.
        hooks.beforeFrame = [&player](double t) {
            if (engine::View* view = engine::Director::instance().view()) {
                player->play(t, *view);
            }
        };
        // Asked after a step, so the step that follows a quit command still runs before the loop
        // ends.
        hooks.finished = [&player] { return player->quitRequested(); };
    }
    const int status = session->run(loop, hooks);

    // Closing the window destroys the application (which ends the audio), then the scenes and textures.
    pomvilla::stopGame(start);
    // Comes last, since stopGame still has the window and its GL context to take down, and both
    // need SDL.
    SDL_Quit();
    return status;
}
