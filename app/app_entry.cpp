// The process-wide owner of the application object, shared by every host.
#include "app/app_entry.h"

#include <memory>

#include "app/PomvillaApp.h"
#include "app/game_routes.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "shell/voice_takes.h"

namespace pomvilla {

namespace {

/// The one application object; destroyed at process exit or by stopApplication().
std::unique_ptr<PomvillaApp>& appSlot() {
    // The audio slot must be created before (so destroyed after) this one: the app's destructor ends the audio.
    (void)engine::audio();
    static std::unique_ptr<PomvillaApp> app;
    return app;
}

}  // namespace

void startApplication() {
    engine::log(engine::LogPriority::Debug, "main", "Pomvilla starting");
    fillSceneRoutes();
    // The old object goes first, so two never live at once.
    appSlot().reset();
    // Each launch reads the voices folder afresh (and clears what a write cut short left there).
    useVoiceTakes(nullptr);
    appSlot() = std::make_unique<PomvillaApp>();
}

void stopApplication() {
    appSlot().reset();
}

bool startGame(engine::HostStart& start, engine::StartStep* failedAt) {
    start.createApplication = [] { startApplication(); };
    start.destroyApplication = [] { stopApplication(); };
    return engine::startHost(start, failedAt);
}

void stopGame(const engine::HostStart& start) {
    engine::stopHost(start);
}

int liveApplicationCount() {
    return PomvillaApp::liveCount();
}

}  // namespace pomvilla
