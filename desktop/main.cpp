// The desktop program: opens a window, starts the game and runs it until the window closes.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/host_session.h"
#include "desktop/options.h"
#include "desktop/script_player.h"
#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/backends/sdl_mixer_audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "shell/app_entry.h"

#ifndef POMVILLA_ASSET_DIR
#define POMVILLA_ASSET_DIR "assets"
#endif

namespace {

constexpr int kBadInput = 2;
constexpr int kCannotRun = 1;

void errorLine(const std::string& message) {
    std::fprintf(stderr, "pomvilla: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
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
    std::optional<engine::Script> script;
    std::string error;
    if (!options.script.empty()) {
        script = desktop::loadScript(options.script, error);
        if (!script) {
            errorLine(error);
            return kBadInput;
        }
    }
    std::string assets = options.assets;
    if (!options.assetsGiven && script && script->assets) {
        assets = *script->assets;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        if (options.assetsGiven || (script && script->assets)) {
            errorLine("asset folder not found: " + assets);
            return kBadInput;
        }
        engine::log(engine::LogPriority::Warn, "desktop",
                    "asset folder " + assets + " not found; pictures show placeholders");
    }
    engine::setAssetRoot(assets);
    if (script && script->seed) {
        engine::setRandomSource(engine::seededRandom(*script->seed));
    }

    // The display first: without one there is nothing to start the game for.
    if (!desktop::initVideo(error)) {
        errorLine(error);
        return kCannotRun;
    }

    pomvilla::startApplication();
    engine::Application* app = engine::Application::current();
    if (app == nullptr) {
        errorLine("the game did not create its application object");
        SDL_Quit();
        return kCannotRun;
    }

    desktop::WindowSettings window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    if (!options.windowGiven && script) {
        window.width = static_cast<int>(script->window.width);
        window.height = static_cast<int>(script->window.height);
    }
    window.fullscreen = options.fullscreen;
    std::unique_ptr<desktop::HostSession> session =
        desktop::HostSession::open(window, app->glContextAttributes(), error);
    if (!session) {
        errorLine(error);
        pomvilla::stopApplication();
        SDL_Quit();
        return kCannotRun;
    }
    engine::setAudio(std::make_unique<engine::SdlMixerAudio>());
    session->attachToEngine("Pomvilla");
    if (!app->launch()) {
        errorLine("the game could not start");
        pomvilla::stopApplication();
        session->detachFromEngine();
        session.reset();
        engine::setAudio(nullptr);
        SDL_Quit();
        return kCannotRun;
    }

    desktop::LoopSettings loop;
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
    std::optional<desktop::ScriptPlayer> player;
    if (script) {
        player.emplace(script->commands, desktop::ScriptPlayer::LifeCycle{hooks.enterBackground, hooks.enterForeground},
                       std::cout);
        hooks.beforeFrame = [&player](double t) {
            if (engine::View* view = engine::Director::instance().view()) {
                player->play(t, *view);
            }
        };
        hooks.finished = [&player] { return player->quitRequested(); };
    }
    const int status = session->run(loop, hooks);

    // Closing the window destroys the application (which ends the audio), then the scenes and textures.
    pomvilla::stopApplication();
    session->detachFromEngine();
    session.reset();
    engine::setAudio(nullptr);
    SDL_Quit();
    return status;
}
