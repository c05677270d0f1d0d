// The application object's launch and life-cycle steps.
#include "app/PomvillaApp.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/view.h"
#include "shell/music_volume.h"
#include "shell/scene_routes.h"
#include "shell/settings.h"

namespace pomvilla {

namespace {

int gLiveApps = 0;  // PomvillaApp objects alive; main thread only

/// A window narrower than 3:4 (short side over long side) is phone-shaped.
constexpr float kPhoneRatio = 0.75F;
/// The long side of either design resolution, in design units.
constexpr float kDesignLongSide = 1024.0F;
constexpr float kDesignShortSide = 768.0F;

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

    // The device frame: no design resolution is set yet.
    const engine::Size window = view.frameSize();
    float ratio = 0.0F;
    engine::Size design;
    if (window.width > window.height) {
        ratio = window.height / window.width;
        design = {kDesignLongSide, kDesignShortSide};
    } else {  // portrait, square windows included
        ratio = window.width / window.height;
        design = {kDesignShortSide, kDesignLongSide};
    }
    if (ratio < kPhoneRatio) {
        isPhone = true;
        phoneScale = ratio / kPhoneRatio;
        phonePosChange = (kDesignLongSide - kDesignLongSide * phoneScale) * 0.5F;
    }
    view.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ExactFit);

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
