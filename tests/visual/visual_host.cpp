// A test-only host: draws one test scene in a real window with the GLES2 renderer and saves a frame as PNG.
// Usage: visual_host SCENE OUT.png ASSET_DIR [WIDTH HEIGHT] [FRAMES]
// A SCENE name ending in "-resized" resizes the window to half its size after the second frame; one ending in
// "-narrowed" halves only its width there (another shape: the scene is fitted without stretching).
// Prints "draw_calls=N quads=M frame=WxH" for the frame saved (frame: the view's size in pixels).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/host_session.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/view.h"
#include "tests/visual/test_scenes.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: visual_host SCENE OUT.png ASSET_DIR [WIDTH HEIGHT] [FRAMES]\n");
        return 2;
    }
    std::string sceneName = argv[1];
    const auto takeSuffix = [&sceneName](const std::string& suffix) {
        const bool has = sceneName.size() > suffix.size() &&
                         sceneName.compare(sceneName.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (has) {
            sceneName.resize(sceneName.size() - suffix.size());
        }
        return has;
    };
    const bool resize = takeSuffix("-resized");
    const bool narrow = !resize && takeSuffix("-narrowed");
    desktop::WindowSettings window;
    window.title = "visual test";
    window.resizable = true;
    window.vsync = false;
    if (argc >= 6) {
        window.width = std::atoi(argv[4]);
        window.height = std::atoi(argv[5]);
    }
    const int frames = argc == 7 ? std::atoi(argv[6]) : 5;
    engine::setAssetRoot(argv[3]);

    std::string error;
    auto session = desktop::HostSession::open(window, engine::GlContextAttributes{}, error);
    if (!session) {
        std::fprintf(stderr, "visual_host: %s\n", error.c_str());
        return 1;
    }
    session->attachToEngine("visual");
    engine::Director& director = engine::Director::instance();
    director.view()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 60.0);
    visual::TestScene test = visual::buildTestScene(sceneName);
    if (!test.scene) {
        std::fprintf(stderr, "visual_host: unknown scene '%s'\n", sceneName.c_str());
        return 2;
    }
    director.runScene(test.scene);

    desktop::LoopSettings loop;
    const double shotTime = frames / 60.0;
    loop.screenshots.push_back({shotTime, argv[2]});
    loop.quitAfter = shotTime;
    loop.realTime = false;
    desktop::LoopHooks hooks;
    int frame = 0;
    hooks.beforeFrame = [&](double /*virtualTime*/) {
        ++frame;
        if ((resize || narrow) && frame == 3) {
            // As a person dragging the window's corner would; the loop sees SDL's size-changed event next frame.
            SDL_SetWindowSize(session->window().handle(), window.width / 2, narrow ? window.height : window.height / 2);
        }
        if (test.beforeFrame) {
            test.beforeFrame(frame);
        }
    };
    const int status = session->run(loop, hooks);
    const engine::Size frameSize = director.view()->frameSize();
    std::printf("draw_calls=%d quads=%zu frame=%dx%d\n", session->renderer().drawCallsLastFrame(),
                session->renderer().quadsLastFrame(), static_cast<int>(frameSize.width),
                static_cast<int>(frameSize.height));
    test = {};
    session->detachFromEngine();
    return status;
}
