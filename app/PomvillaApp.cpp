// The application object's launch and life-cycle steps.
#include "app/PomvillaApp.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/view.h"
#include "shell/music_volume.h"
#include "shell/scene_routes.h"
#include "shell/screen_shape.h"
#include "shell/settings.h"

namespace pomvilla {

namespace {

int gLiveApps = 0;  // PomvillaApp objects alive; main thread only

engine::Ref<engine::Scene> createFirstScene() {
    return routes::createTitleScene();
}

}  // namespace

PomvillaApp::PomvillaApp() {
    ++gLiveApps;
}

PomvillaApp::~PomvillaApp() {
    engine::audio().end();
    --gLiveApps;
}

int PomvillaApp::liveCount() {
    return gLiveApps;
}

engine::GlContextAttributes PomvillaApp::glContextAttributes() const {
    engine::GlContextAttributes a;
    a.red = 8;
    a.green = 8;
    a.blue = 8;
    a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.multisampling = 0;
    return a;
}

bool PomvillaApp::launch() {
    engine::Director& director = engine::Director::instance();
    if (director.view() == nullptr) {
        director.setView(engine::View::create("Pomvilla"));
    }
    engine::View& view = *director.view();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    director.setProjection2D();

    // The design resolution and the phone values from the device frame, and again whenever the window turns
    // or is resized.
    screenshape::applyForWindow();
    view.setFrameSizeHook([](engine::Size pixels) { screenshape::followWindow(pixels); });

    director.runScene(createFirstScene());
    return true;
}

void PomvillaApp::enterBackground() {
    engine::Director::instance().pause();
    engine::AudioBackend& audio = engine::audio();
    audio.pauseMusic();
    audio.pauseAllEffects();
    audio.setMusicVolume(musicvolume::kUnheard);
    audio.setEffectsVolume(musicvolume::kUnheard);
}

void PomvillaApp::enterForeground() {
    engine::Director::instance().resume();
    engine::AudioBackend& audio = engine::audio();
    audio.resumeMusic();
    audio.resumeAllEffects();
    // Music off: the music stays at the background volume, which is the setting's own "off" volume.
    if (const float music = musicvolume::forSetting(Music); music != musicvolume::kUnheard) {
        audio.setMusicVolume(music);
    }
    audio.setEffectsVolume(1.0F);
}

}  // namespace pomvilla
