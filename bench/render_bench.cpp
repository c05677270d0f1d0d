// The sprite benchmark workload drawn through the engine: N Sprite nodes in a scene, run by the director with the
// GLES2 renderer in a real 1024 x 768 window. Usage: render_bench N [--frames=F] [--warmup=W] [--shot=out.png]
// Prints one line: peer=pomvilla sprites=N frames=F ms_per_frame_median=X ms_per_frame_p95=Y

#include <GLES2/gl2.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/peers/sprite_workload.h"
#include "desktop/gl_window.h"
#include "desktop/screenshot.h"
#include "engine/backends/gles2_renderer.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace {

using namespace spritebench;

/// Places the sprite node as the workload's state says (design space is the window with y up).
void place(engine::Sprite& sprite, const Mover& m) {
    sprite.setPosition(m.x, static_cast<float>(kHeight) - m.y);
    sprite.setRotation(m.angle);
    sprite.setScale(m.scale);
    sprite.setOpacity(alpha8(m.alpha));
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        return 2;
    }
    desktop::WindowSettings settings;
    settings.title = "render_bench";
    settings.width = kWidth;
    settings.height = kHeight;
    settings.resizable = false;
    settings.vsync = false;
    std::string error;
    auto window = desktop::GlWindow::open(settings, engine::GlContextAttributes{}, error);
    if (!window) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    auto renderer = engine::Gles2Renderer::create(error);
    if (!renderer) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    renderer->setViewportSize(kWidth, kHeight);

    engine::Director& director = engine::Director::instance();
    director.setView(engine::View::create("render_bench", {kWidth, kHeight}));
    director.view()->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ExactFit);
    director.setRenderer(renderer.get());
    director.setClearColor({20, 24, 40, 255});

    auto texture = engine::makeRef<engine::Texture>("ball", kTextureSize, kTextureSize, ballPixels(), false);
    const engine::Rect whole{{0, 0}, {kTextureSize, kTextureSize}};
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    std::vector<Mover> movers = makeMovers(args.sprites);
    std::vector<engine::Sprite*> sprites;  // owned by the scene
    sprites.reserve(movers.size());
    for (const Mover& m : movers) {
        engine::Ref<engine::Sprite> s = engine::Sprite::createWithTexture(texture, whole);
        place(*s, m);
        sprites.push_back(s.get());
        scene->addChild(s);
    }
    director.runScene(scene);

    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(args.frames));
    const double dt = 1.0 / 60.0;
    for (long long f = 0; f < args.warmup + args.frames; ++f) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < movers.size(); ++i) {
            step(movers[i]);
            place(*sprites[i], movers[i]);
        }
        director.frame(dt);
        window->swap();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (f >= args.warmup) {
            times.push_back(ms);
        }
    }

    if (!args.shot.empty()) {
        director.requestRedraw();  // the final state again, untimed, drawn even though nothing moved
        director.frame(0.0);
        const desktop::Picture picture = desktop::readFramebuffer(kWidth, kHeight);
        if (!desktop::writePng(args.shot, picture, error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return 1;
        }
    }

    report("pomvilla", args, times);
    sprites.clear();
    texture.reset();  // the scene holds the last reference: the reset below releases it through the renderer
    scene.reset();
    engine::Director::reset();
    renderer.reset();
    return 0;
}
