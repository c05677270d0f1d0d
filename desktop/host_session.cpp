#include "desktop/host_session.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/frame_schedule.h"
#include "desktop/screenshot.h"
#include "engine/director.h"
#include "engine/frame_pacer.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene_dump.h"

namespace desktop {
namespace {

constexpr const char* kTag = "desktop";

/// Longest sleep on events while the game is in the background, in seconds.
constexpr double kPausedWaitSeconds = 0.1;

/// Sleeps for `seconds`, or until an event arrives if that comes first (the event stays queued).
void waitForEvents(double seconds) {
    const auto milliseconds = static_cast<int>(seconds * 1000.0);
    if (milliseconds > 0) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
    } else if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace

std::unique_ptr<HostSession> HostSession::open(const WindowSettings& window, const engine::GlContextAttributes& gl,
                                               std::string& error) {
    auto session = std::make_unique<HostSession>();
    session->window_ = GlWindow::open(window, gl, error);
    if (!session->window_) {
        return nullptr;
    }
    // Comes after the window, because opening it is what makes a GL context current for the
    // renderer.
    session->renderer_ = engine::Gles2Renderer::create(error);
    if (!session->renderer_) {
        error = "cannot set up OpenGL ES drawing: " + error;
        return nullptr;
    }
    int w = 0;
    int h = 0;
    session->window_->drawableSize(w, h);
    session->renderer_->setViewportSize(w, h);
    return session;
}

// The body runs before the members are destroyed, so the engine lets go of its GL objects while
// the renderer and the window's context still exist.
HostSession::~HostSession() {
    detachFromEngine();
}

void HostSession::attachToEngine(const std::string& viewName) {
    int w = 0;
    int h = 0;
    window_->drawableSize(w, h);
    engine::Director& director = engine::Director::instance();
    director.setView(engine::View::create(viewName, {static_cast<float>(w), static_cast<float>(h)}));
    director.setRenderer(renderer_.get());
    attached_ = true;
}

void HostSession::detachFromEngine() {
    // Lets the destructor run after an explicit detach without a second reset, and keeps a session
    // that was never attached from resetting the director.
    if (!attached_) {
        return;
    }
    // Resetting the director drops the scenes and the texture cache while the renderer is still plugged in (so
    // their GL names are deleted while the context lives), then unplugs it.
    engine::Director::reset();
    attached_ = false;
}

void HostSession::followWindowSize() {
    int w = 0;
    int h = 0;
    window_->drawableSize(w, h);
    // The renderer's viewport and the view's frame get the same pixel size, just as when
    // attaching.
    renderer_->setViewportSize(w, h);
    if (engine::View* view = engine::Director::instance().view()) {
        view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    }
}

bool HostSession::takeScreenshot(const ScreenshotRequest& request) {
    const Picture picture = readFramebuffer(renderer_->viewportWidth(), renderer_->viewportHeight());
    std::string error;
    if (!writePng(request.file, picture, error)) {
        engine::log(engine::LogPriority::Error, kTag, "screenshot failed: " + error);
        return false;
    }
    engine::log(engine::LogPriority::Info, kTag,
                "screenshot at " + std::to_string(virtualTime_) + " s written to " + request.file);
    return true;
}

void HostSession::reportDrawStats() {
    const int calls = renderer_->drawCallsLastFrame();
    std::string screen = engine::runningScreenName();
    if (calls == lastStatsCalls_ && screen == lastStatsScreen_) {
        return;
    }
    std::printf("draw-stats t=%.3f screen=%s draw_calls=%d quads=%zu\n", virtualTime_, screen.c_str(), calls,
                renderer_->quadsLastFrame());
    std::fflush(stdout);
    lastStatsCalls_ = calls;
    lastStatsScreen_ = std::move(screen);
}

int HostSession::run(const LoopSettings& settings, const LoopHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    engine::Director& director = engine::Director::instance();
    FrameSchedule schedule(settings.screenshots, settings.quitAfter);
    int status = 0;
    engine::FramePacer pacer(director.animationInterval());
    const auto start = Clock::now();
    const auto secondsSinceStart = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    int owedSteps = 0;
    bool done = false;
    bool quit = false;

    while (!quit) {
        int windowW = 0;
        int windowH = 0;
        int pixelsW = 0;
        int pixelsH = 0;
        window_->windowSize(windowW, windowH);
        window_->drawableSize(pixelsW, pixelsH);
        if (pixelsW != renderer_->viewportWidth() || pixelsH != renderer_->viewportHeight()) {
            followWindowSize();  // also a size set by the program itself, whether or not an event reports it
        }
        const float scaleX = windowW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(windowW) : 1.0F;
        const float scaleY = windowH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(windowH) : 1.0F;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            engine::View* view = director.view();
            if (view == nullptr) {
                continue;
            }
            switch (input_.handle(event, *view, scaleX, scaleY, pixelsW, pixelsH)) {
                case HostAction::Quit:
                    quit = true;
                    break;
                case HostAction::EnterBackground:
                    if (hooks.enterBackground) {
                        hooks.enterBackground();
                    }
                    break;
                case HostAction::EnterForeground:
                    if (hooks.enterForeground) {
                        hooks.enterForeground();
                    }
                    break;
                case HostAction::Resized:
                    followWindowSize();
                    break;
                case HostAction::Exposed:
                    renderer_->surfaceLost();
                    break;
                case HostAction::None:
                    break;
            }
        }
        if (quit) {
            break;
        }

        // In real time the pacer says how many fixed steps keep game time with the clock (several when drawing
        // is slow, one after a stall); otherwise every pass runs one step as fast as it draws.
        const double interval = director.animationInterval();
        if (owedSteps == 0) {
            owedSteps = settings.realTime ? pacer.stepsAt(secondsSinceStart()) : 1;
        }
        bool shot = false;
        int ran = 0;
        while (owedSteps > 0 && !shot && !done) {
            --owedSteps;
            ++ran;
            if (hooks.beforeFrame) {
                hooks.beforeFrame(virtualTime_);
            }
            director.step(interval);
            virtualTime_ += interval;
            // A screenshot shows the world at its time: drawn at once, the steps still owed run next pass.
            shot = schedule.screenshotDue(virtualTime_);
            done = schedule.quitAfterFrame(virtualTime_) || director.isEnded() || (hooks.finished && hooks.finished());
        }
        if (ran > 0 && (shot || owedSteps == 0)) {
            if (shot) {
                director.requestRedraw();  // the picture is read back from this frame's buffer
            }
            director.draw();
            for (const ScreenshotRequest& request : schedule.takeDue(virtualTime_)) {
                if (!takeScreenshot(request)) {
                    status = 1;
                }
            }
            if (settings.drawStats) {
                reportDrawStats();
            }
            if (director.lastFrameDrawn()) {
                window_->swap();  // an unchanged frame is not drawn, and the window keeps showing the last one
            }
        }
        if (done) {
            break;
        }
        if (settings.realTime && owedSteps == 0) {
            // While the game is in the background nothing moves: sleep on events, a tenth of a second at most so
            // the pacer still counts that time as steps. Otherwise sleep until the next step is due.
            const double wait = director.isPaused() ? kPausedWaitSeconds : pacer.untilNextStep(secondsSinceStart());
            waitForEvents(wait);
        }
    }

    for (const ScreenshotRequest& request : schedule.pending()) {
        engine::log(engine::LogPriority::Error, kTag,
                    "screenshot at " + std::to_string(request.time) + " s not taken: the session ended at " +
                        std::to_string(virtualTime_) + " s");
        status = 1;
    }
    return status;
}

}  // namespace desktop
