// Scene changes in the desktop host: plays a script (by default launch, map, chooser, match game, card review
// and back to the map) in a real window at 60 frames a second, the way a child's session runs, and prints what
// each screen costs and the longest frame around each scene change. Run under a display (e.g. Xvfb).
//
// Usage: scene_path_bench [SCRIPT] [--assets DIR] [--budget-mb N] [--detail]
// Output: one line per screen shown, `screen=<n> name=<name> t=<s> frames=<n> drawn=<n> median_drawn_ms=<x>
//         cpu_ms_per_s=<y> last10s_cpu_ms_per_s=<z>` (a frame's time is its step, drawing, glFinish and swap; a frame
//         with nothing new is not drawn; CPU is the process's user and system time over the screen's real time); one
//         per scene change, `change=<n> t=<s> screen=<name> longest_ms=<x> entered_median_ms=<y> ratio=<x/y>
//         peak_rss_mb_so_far=<z>`; then `frames=<n> longest_ms=<x> longest_frame=<i> peak_rss_mb=<y>`. With
//         --detail, each change is followed by one line per frame of its window, `frame=<i> at=<k> step_ms=<a>
//         draw_ms=<b> present_ms=<c> drawn=<0|1>` (k counts from the change's frame; present is glFinish and swap).

#include <GLES2/gl2.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_entry.h"
#include "desktop/allocator.h"
#include "desktop/gl_window.h"
#include "desktop/host_session.h"
#include "desktop/script_player.h"
#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/backends/sdl_audio_device.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/random.h"
#include "engine/sound/mixer_audio.h"
#include "engine/texture.h"

#ifndef POMVILLA_ASSET_DIR
#define POMVILLA_ASSET_DIR "assets"
#endif
#ifndef POMVILLA_PATH_SCRIPT
#define POMVILLA_PATH_SCRIPT "tests/e2e/scripts/match_level2.txt"
#endif

namespace {

/// Frames before a scene change and after it that count as part of it (the old screen builds the new one a
/// frame or two ahead; the new one uploads its pictures in its first frames).
constexpr std::size_t kFramesBefore = 3;
constexpr std::size_t kFramesAfter = 30;
/// The still part of a long screen: its last this many seconds.
constexpr double kLastSeconds = 10.0;

/// What the child sees: the game classes among the scene's children and their children (a screen, and the
/// chooser or card review it opens on top), joined with '+'.
std::string screenName(const engine::Scene* scene) {
    if (scene == nullptr) {
        return "none";
    }
    std::string name;
    const auto note = [&name](const engine::Node& node) {
        if (std::string cls = node.className(); !cls.empty()) {
            name += (name.empty() ? "" : "+") + cls;
        }
    };
    for (const auto& child : scene->children()) {
        note(*child);
        for (const auto& grandchild : child->children()) {
            note(*grandchild);
        }
    }
    return name.empty() ? "scene" : name;
}

/// A scene change seen by the loop (a new scene, or a screen opened on top or closed): the frame it happened
/// in and what shows after it.
struct Change {
    std::size_t frame = 0;
    double time = 0.0;
    std::string screen;
    double peakMb = 0.0;  // peak resident memory so far
};

/// User and system time of the process so far, in milliseconds.
double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// The median of `values` (0 when empty).
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): glibc declares the field inside a union
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    desktop::setUpAllocator();
    std::string scriptFile = POMVILLA_PATH_SCRIPT;
    std::string assets = POMVILLA_ASSET_DIR;
    std::optional<std::size_t> budgetMb;
    bool detail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--budget-mb" && i + 1 < argc) {
            budgetMb = std::stoul(argv[++i]);
        } else if (arg == "--detail") {
            detail = true;
        } else {
            scriptFile = arg;
        }
    }
    std::string error;
    std::optional<engine::Script> script = desktop::loadScript(scriptFile, error);
    if (!script) {
        std::fprintf(stderr, "scene_path_bench: %s\n", error.c_str());
        return 2;
    }
    if (script->assets) {
        assets = *script->assets;
    }
    engine::setAssetRoot(assets);
    if (budgetMb) {
        engine::TextureCache::instance().setBudget(*budgetMb * 1024 * 1024);
    }
    if (script->seed) {
        engine::setRandomSource(engine::seededRandom(*script->seed));
    }
    if (!desktop::initVideo(error)) {
        std::fprintf(stderr, "scene_path_bench: %s\n", error.c_str());
        return 1;
    }
    pomvilla::startApplication();
    engine::Application* app = engine::Application::current();
    desktop::WindowSettings window;
    window.width = static_cast<int>(script->window.width);
    window.height = static_cast<int>(script->window.height);
    window.vsync = false;
    std::unique_ptr<desktop::HostSession> session =
        app != nullptr ? desktop::HostSession::open(window, app->glContextAttributes(), error) : nullptr;
    if (!session) {
        std::fprintf(stderr, "scene_path_bench: cannot open the window: %s\n", error.c_str());
        pomvilla::stopApplication();
        SDL_Quit();
        return 1;
    }
    engine::setAudio(std::make_unique<engine::MixerAudio>(std::make_unique<engine::SdlAudioDevice>()));
    session->attachToEngine("Pomvilla");
    if (!app->launch()) {
        std::fprintf(stderr, "scene_path_bench: the game could not start\n");
        return 1;
    }

    std::ostringstream dumps;  // scene dumps of the script are not part of the figures
    desktop::ScriptPlayer player(script->commands, {}, dumps);
    engine::Director& director = engine::Director::instance();
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    /// Where each frame's time went: the world's step, the scene's drawing, and glFinish with the swap.
    struct FrameParts {
        double step = 0.0;
        double draw = 0.0;
        double present = 0.0;
    };
    std::vector<FrameParts> frameParts;
    std::vector<bool> frameDrawn;
    std::vector<double> frameCpuMs;  // the process's CPU time at the end of each frame
    std::vector<Change> changes;
    std::string shown = screenName(director.runningScene());
    const std::string firstScreen = shown;
    double virtualTime = 0.0;
    auto deadline = Clock::now();
    while (!player.quitRequested() && !director.isEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        const auto start = Clock::now();
        player.play(virtualTime, *director.view());
        director.step(director.animationInterval());
        const auto stepped = Clock::now();
        director.draw();
        const auto drawnAt = Clock::now();
        const bool drawn = director.lastFrameDrawn();
        if (drawn) {
            glFinish();
            session->window().swap();
        }
        const auto end = Clock::now();
        using Ms = std::chrono::duration<double, std::milli>;
        frameMs.push_back(Ms(end - start).count());
        frameParts.push_back({Ms(stepped - start).count(), Ms(drawnAt - stepped).count(), Ms(end - drawnAt).count()});
        frameDrawn.push_back(drawn);
        frameCpuMs.push_back(cpuMilliseconds());
        virtualTime += director.animationInterval();
        if (std::string now = screenName(director.runningScene()); now != shown) {
            shown = std::move(now);
            changes.push_back({frameMs.size() - 1, virtualTime, shown, peakResidentMegabytes()});
        }
        // Keep to 60 frames a second: the time left in a frame is the idle time a real session has.
        deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
        if (const auto now = Clock::now(); deadline > now) {
            std::this_thread::sleep_until(deadline);
        } else {
            deadline = now;
        }
    }

    // Each screen runs from its change (the first from frame 0) to the next; its median counts drawn frames only.
    std::vector<Change> screens{Change{0, 0.0, firstScreen, 0.0}};
    screens.insert(screens.end(), changes.begin(), changes.end());
    std::vector<double> screenMedian(screens.size(), 0.0);
    for (std::size_t n = 0; n < screens.size(); ++n) {
        const std::size_t from = screens[n].frame;
        const std::size_t to = n + 1 < screens.size() ? screens[n + 1].frame : frameMs.size();
        std::vector<double> drawnMs;
        for (std::size_t f = from; f < to; ++f) {
            if (frameDrawn[f]) {
                drawnMs.push_back(frameMs[f]);
            }
        }
        screenMedian[n] = median(drawnMs);
        const double cpuFrom = from > 0 ? frameCpuMs[from - 1] : 0.0;
        const double cpu = to > from ? frameCpuMs[to - 1] - cpuFrom : 0.0;
        const double seconds = static_cast<double>(to - from) / 60.0;
        // A screen shown for longer than kLastSeconds also gives the CPU time of its last kLastSeconds (a still
        // screen once its opening animation is over).
        const auto last = static_cast<std::size_t>(kLastSeconds * 60.0);
        const double lastCpu = to - from > last ? (frameCpuMs[to - 1] - frameCpuMs[to - 1 - last]) / kLastSeconds : 0.0;
        std::printf(
            "screen=%zu name=%s t=%.3f frames=%zu drawn=%zu median_drawn_ms=%.2f cpu_ms_per_s=%.1f "
            "last10s_cpu_ms_per_s=%.1f\n",
            n, screens[n].screen.c_str(), screens[n].time, to - from, drawnMs.size(), screenMedian[n],
            seconds > 0.0 ? cpu / seconds : 0.0, lastCpu);
    }
    for (std::size_t n = 0; n < changes.size(); ++n) {
        const Change& c = changes[n];
        const std::size_t from = c.frame >= kFramesBefore ? c.frame - kFramesBefore : 0;
        const std::size_t to = std::min(frameMs.size(), c.frame + kFramesAfter);
        const double longest = *std::max_element(frameMs.begin() + static_cast<std::ptrdiff_t>(from),
                                                 frameMs.begin() + static_cast<std::ptrdiff_t>(to));
        const double entered = screenMedian[n + 1];
        std::printf(
            "change=%zu t=%.3f screen=%s longest_ms=%.2f entered_median_ms=%.2f ratio=%.2f "
            "peak_rss_mb_so_far=%.1f\n",
            n + 1, c.time, c.screen.c_str(), longest, entered, entered > 0.0 ? longest / entered : 0.0, c.peakMb);
        for (std::size_t f = from; detail && f < to; ++f) {
            const FrameParts& p = frameParts[f];
            std::printf("frame=%zu at=%td step_ms=%.2f draw_ms=%.2f present_ms=%.2f drawn=%d\n", f,
                        static_cast<std::ptrdiff_t>(f) - static_cast<std::ptrdiff_t>(c.frame), p.step, p.draw,
                        p.present, frameDrawn[f] ? 1 : 0);
        }
    }
    const auto longestAt = std::max_element(frameMs.begin(), frameMs.end());
    const double longest = frameMs.empty() ? 0.0 : *longestAt;
    const auto longestFrame = static_cast<std::size_t>(longestAt - frameMs.begin());
    std::printf("frames=%zu longest_ms=%.2f longest_frame=%zu peak_rss_mb=%.1f\n", frameMs.size(), longest,
                longestFrame, peakResidentMegabytes());
    std::fflush(stdout);

    pomvilla::stopApplication();
    session->detachFromEngine();
    session.reset();
    engine::setAudio(nullptr);
    SDL_Quit();
    return 0;
}
