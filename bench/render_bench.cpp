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

#include "desktop/gl_window.h"
#include "desktop/screenshot.h"
#include "engine/backends/gles2_renderer.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextureSize = 128;

/// The workload's random numbers: SplitMix64 from the fixed seed.
class SplitMix64 {
public:
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    float uniform(double lo, double hi) {
        return static_cast<float>(lo + (hi - lo) * (static_cast<double>(next() >> 11U) * 0x1.0p-53));
    }

private:
    std::uint64_t state_ = 0xB0BB1E5EEDULL;
};

/// One sprite's state, in window pixels (y down) and degrees.
struct Mover {
    float x, y, vx, vy, angle, spin, scale, alpha, dalpha;
};

Mover makeMover(SplitMix64& rng) {
    Mover m{};
    m.x = rng.uniform(0, kWidth);
    m.y = rng.uniform(0, kHeight);
    const float speed = rng.uniform(0.5, 3);
    const float heading = rng.uniform(0, 6.28318531);
    m.vx = speed * std::cos(heading);
    m.vy = speed * std::sin(heading);
    m.angle = rng.uniform(0, 360);
    m.spin = rng.uniform(-3, 3);
    m.scale = rng.uniform(0.25, 0.5);
    m.alpha = rng.uniform(0.25, 1);
    const float fade = rng.uniform(0.002, 0.01);
    m.dalpha = (rng.next() & 1U) != 0 ? fade : -fade;
    return m;
}

/// Reflects a coordinate that left [0, limit] back inside, turning its velocity round.
void bounce(float& p, float& v, float limit) {
    if (p < 0.0F) {
        p = -p;
        v = -v;
    } else if (p > limit) {
        p = 2.0F * limit - p;
        v = -v;
    }
}

void step(Mover& m) {
    m.x += m.vx;
    m.y += m.vy;
    bounce(m.x, m.vx, static_cast<float>(kWidth));
    bounce(m.y, m.vy, static_cast<float>(kHeight));
    m.angle += m.spin;
    if (m.angle >= 360.0F) {
        m.angle -= 360.0F;
    } else if (m.angle < 0.0F) {
        m.angle += 360.0F;
    }
    m.alpha += m.dalpha;
    if (m.alpha > 1.0F) {
        m.alpha = 2.0F - m.alpha;
        m.dalpha = -m.dalpha;
    } else if (m.alpha < 0.25F) {
        m.alpha = 0.5F - m.alpha;
        m.dalpha = -m.dalpha;
    }
}

std::uint8_t alpha8(float a) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0F, 1.0F) * 255.0F));
}

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

/// The workload's 128 x 128 soft ball with a highlight, straight alpha, rows top to bottom.
std::vector<std::uint8_t> ballPixels() {
    constexpr double kCentre = 63.5;
    constexpr double kRadius = 62.0;
    constexpr double kFeather = 12.0;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            const double dx = x - kCentre;
            const double dy = y - kCentre;
            const double d = std::hypot(dx, dy);
            double a = std::clamp((kRadius - d) / kFeather, 0.0, 1.0);
            a = a * a * (3.0 - 2.0 * a);
            const double t = std::min(1.0, d / kRadius);
            const double h =
                0.85 * std::clamp(1.0 - std::hypot(dx + 0.4 * kRadius, dy + 0.4 * kRadius) / (0.3 * kRadius), 0.0, 1.0);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kTextureSize + static_cast<std::size_t>(x)) * 4];
            p[0] = 255;
            p[1] = channel((235.0 - 125.0 * t) * (1.0 - h) + 255.0 * h);
            p[2] = channel((150.0 - 120.0 * t) * (1.0 - h) + 255.0 * h);
            p[3] = channel(255.0 * a);
        }
    }
    return px;
}

/// Places the sprite node as the workload's state says (design space is the window with y up).
void place(engine::Sprite& sprite, const Mover& m) {
    sprite.setPosition(m.x, static_cast<float>(kHeight) - m.y);
    sprite.setRotation(m.angle);
    sprite.setScale(m.scale);
    sprite.setOpacity(alpha8(m.alpha));
}

struct Arguments {
    long long sprites = 0;
    long long frames = 300;
    long long warmup = 30;
    std::string shot;
};

bool parseCount(std::string_view text, long long& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

bool parseArguments(int argc, char** argv, Arguments& args) {
    if (argc < 2 || !parseCount(argv[1], args.sprites)) {
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--frames=")) {
            if (!parseCount(a.substr(9), args.frames) || args.frames == 0) {
                return false;
            }
        } else if (a.starts_with("--warmup=")) {
            if (!parseCount(a.substr(9), args.warmup)) {
                return false;
            }
        } else if (a.starts_with("--shot=") && a.size() > 7) {
            args.shot = std::string(a.substr(7));
        } else {
            return false;
        }
    }
    return true;
}

double median(const std::vector<double>& sorted) {
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
}

double nearestRank(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: %s N [--frames=F] [--warmup=W] [--shot=out.png]\n",
                     argc > 0 ? argv[0] : "render_bench");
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
    SplitMix64 rng;
    std::vector<Mover> movers;
    std::vector<engine::Sprite*> sprites;  // owned by the scene
    movers.reserve(static_cast<std::size_t>(args.sprites));
    sprites.reserve(static_cast<std::size_t>(args.sprites));
    for (long long i = 0; i < args.sprites; ++i) {
        movers.push_back(makeMover(rng));
        engine::Ref<engine::Sprite> s = engine::Sprite::createWithTexture(texture, whole);
        place(*s, movers.back());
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

    std::sort(times.begin(), times.end());
    std::printf("peer=pomvilla sprites=%lld frames=%lld ms_per_frame_median=%.3f ms_per_frame_p95=%.3f\n", args.sprites,
                args.frames, median(times), nearestRank(times, 0.95));
    sprites.clear();
    texture.reset();  // the scene holds the last reference: the reset below releases it through the renderer
    scene.reset();
    engine::Director::reset();
    renderer.reset();
    return 0;
}
