// The director: the frame loop (input, schedules, actions, scene swap, drawing), the running scene and the
// process-wide managers.

#include "engine/director.h"

#include <algorithm>
#include <vector>

#include "engine/action_manager.h"
#include "engine/frame_cover.h"
#include "engine/frame_record.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "engine/texture.h"

namespace engine {

/// Everything the director owns; kept out of the header.
struct Director::State {
    Ref<View> view;
    Ref<Scene> running;
    Ref<Scene> next;     // asked for by replaceScene, swapped in at the end of the frame
    Ref<Scene> retired;  // the screen just left, already exited; it and its pictures go once the new one has opened
    std::uint64_t retiredAt = 0;  // the frame it was left in
    std::function<void(Scene&)> sceneStarted;
    EventDispatcher events;
    ActionManager actions;
    Scheduler scheduler;
    Renderer* renderer = nullptr;
    RenderQueue queue{nullptr};
    FrameRecord recording;  // the frame being drawn, collected before it reaches the renderer
    FrameRecord shown;      // the last frame handed to the renderer
    bool shownValid = false;
    bool redrawAsked = false;
    bool lastDrawn = false;
    Rgba clearColor{0, 0, 0, 255};
    double interval = 1.0 / 60.0;
    double time = 0.0;
    std::uint64_t frames = 0;
    bool paused = false;
    bool ended = false;
    bool inFrame = false;
    bool displayStats = false;
    bool projection2D = false;

    /// Ends the scenes and drops them, their listeners, actions and schedules, and the cached textures. Runs
    /// while the renderer is still installed, so every texture that goes away here is released through it.
    void dropWorld();
};

void Director::State::dropWorld() {
    next.reset();
    retired.reset();
    if (running) {
        running->onExit();
    }
    events.removeAll();
    scheduler.clear();
    actions.clear();
    running.reset();  // the scene and everything in it go now
    TextureCache::instance().clear();
}

Director::Director() : state_(std::make_unique<State>()) {}

Director::~Director() {
    // Before the members go: the nodes' textures still find the renderer, and the managers still exist.
    state_->dropWorld();
}

Director& Director::instance() {
    // Never destroyed: nodes and textures released during static destruction still reach it safely.
    static auto* director = new Director();  // NOLINT(cppcoreguidelines-owning-memory): deliberately leaked
    return *director;
}

void Director::reset() {
    Director& d = instance();
    State& s = *d.state_;
    s.dropWorld();  // first: the renderer is unplugged below
    s.sceneStarted = nullptr;
    s.view.reset();
    s.renderer = nullptr;
    s.queue = RenderQueue(nullptr);
    s.shownValid = false;
    s.redrawAsked = false;
    s.lastDrawn = false;
    s.clearColor = Rgba{0, 0, 0, 255};
    s.interval = 1.0 / 60.0;
    s.time = 0.0;
    s.frames = 0;
    s.actions.setFrame(0);
    s.scheduler.setFrame(0);
    s.paused = false;
    s.ended = false;
    s.inFrame = false;
    s.displayStats = false;
    s.projection2D = false;
}

void Director::setView(const Ref<View>& view) {
    state_->view = view;
}

View* Director::view() const {
    return state_->view.get();
}

void Director::setDisplayStats(bool on) {
    state_->displayStats = on;
}

bool Director::isDisplayingStats() const {
    return state_->displayStats;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        state_->interval = seconds;
    }
}

double Director::animationInterval() const {
    return state_->interval;
}

void Director::setProjection2D() {
    state_->projection2D = true;
}

bool Director::isProjection2D() const {
    return state_->projection2D;
}

Size Director::winSize() const {
    if (const View* v = state_->view.get()) {
        const Size design = v->designResolutionSize();
        if (design.width > 0 && design.height > 0) {
            return design;
        }
        return v->frameSize();
    }
    return Size{1024, 768};
}

void Director::setSceneStartedHook(std::function<void(Scene&)> hook) {
    state_->sceneStarted = std::move(hook);
}

void Director::runScene(const Ref<Scene>& scene) {
    if (!scene) {
        return;
    }
    State& s = *state_;
    if (s.running) {
        replaceScene(scene);
        return;
    }
    s.running = scene;
    scene->onEnter();
    if (s.sceneStarted && s.running == scene) {
        s.sceneStarted(*scene);
    }
}

void Director::replaceScene(const Ref<Scene>& scene) {
    if (!scene) {
        return;
    }
    State& s = *state_;
    if (!s.running && !s.inFrame) {
        runScene(scene);
        return;
    }
    s.next = scene;
}

Scene* Director::runningScene() const {
    return state_->running.get();
}

void Director::pause() {
    state_->paused = true;
}

void Director::resume() {
    state_->paused = false;
}

bool Director::isPaused() const {
    return state_->paused;
}

void Director::frame(double dt) {
    step(dt);
    draw();
}

void Director::step(double dt) {
    State& s = *state_;
    ++s.frames;
    s.actions.setFrame(s.frames);
    s.scheduler.setFrame(s.frames);
    s.inFrame = true;
    if (s.retired && s.frames >= s.retiredAt + kTeardownAfterFrames) {
        retireNow();
    }
    TextureCache::instance().releaseSome();
    if (!s.paused) {
        s.time += dt;
        if (s.view) {
            const Ref<View> view = s.view;
            view->deliverInput(s.events);
        }
        s.scheduler.update(dt, s.frames);
        s.actions.update(dt, s.frames);
        if (s.next) {
            const Ref<Scene> next = std::move(s.next);
            s.next.reset();
            if (s.running) {
                s.running->onExit();
            }
            if (s.retired) {
                retireNow();  // a second change inside the first one's opening: the screen before goes now
            }
            s.retired = std::move(s.running);  // out of the world now, destroyed once the new screen has opened
            s.retiredAt = s.frames;
            s.running = next;
            next->onEnter();
            if (s.sceneStarted && s.running == next) {
                s.sceneStarted(*next);
            }
        }
    }
    s.inFrame = false;
}

// The teardown waits out the same opening frames as the uploads ahead: one figure for a screen's opening.
static_assert(Director::kTeardownAfterFrames == static_cast<std::uint64_t>(TextureCache::kUploadAfterFrames));

void Director::retireNow() {
    state_->retired.reset();
    TextureCache::instance().trim();  // the pictures only it used are dropped, within the cache's budget
}

void Director::draw() {
    State& s = *state_;
    TextureCache::instance().adoptPreloaded(s.renderer);  // pictures decoded ahead, uploaded a few at a time
    s.lastDrawn = false;
    if (s.renderer == nullptr) {
        if (s.running) {
            const Ref<Scene> scene = s.running;
            scene->visit(s.queue, Transform::identity());  // visits still run with nothing to draw on
            s.queue.flush();
        }
        return;
    }
    if (s.queue.renderer() != &s.recording) {
        s.queue = RenderQueue(&s.recording);
    }
    s.recording.beginFrame(s.view ? s.view->visibleDesignRect() : Rect{{0.0F, 0.0F}, winSize()}, s.clearColor);
    if (s.running) {
        const Ref<Scene> scene = s.running;
        scene->visit(s.queue, Transform::identity());
        s.queue.flush();
    }
    s.recording.endFrame();
    // What cannot show is left out before the frame is compared and drawn.
    const std::vector<const Texture*> offScreen = coverFrame(s.recording);
    if (!s.shownValid || s.redrawAsked || s.renderer->needsRedraw() || !s.recording.sameAs(s.shown)) {
        s.redrawAsked = false;
        s.recording.replay(*s.renderer);
        std::swap(s.recording, s.shown);
        s.shownValid = true;
        s.lastDrawn = true;
    }
    uploadAhead(s.renderer, offScreen);
}

void Director::uploadAhead(Renderer* renderer, const std::vector<const Texture*>& pictures) {
    // Pictures of the running scene that are off the screen now go up a strip at a time, so that the frame that
    // scrolls or moves them into view does not upload them all at once.
    std::size_t left = TextureCache::kUploadAheadBytes;
    for (const Texture* picture : pictures) {
        if (left == 0) {
            break;
        }
        if (picture->rendererHandle != 0 && picture->uploadedVersion == picture->version()) {
            continue;
        }
        // The renderer's slot on the picture is backend state, not the picture's own.
        auto& slot = const_cast<Texture&>(*picture);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        left -= std::min(left, TextureCache::uploadCost(renderer->uploadAhead(slot, left)));
    }
}

bool Director::lastFrameDrawn() const {
    return state_->lastDrawn;
}

void Director::requestRedraw() {
    state_->redrawAsked = true;
}

double Director::time() const {
    return state_->time;
}

std::uint64_t Director::frameCount() const {
    return state_->frames;
}

void Director::setRenderer(Renderer* renderer) {
    State& s = *state_;
    s.renderer = renderer;
    s.queue = RenderQueue(renderer != nullptr ? &s.recording : nullptr);
    s.shownValid = false;  // a new renderer has shown nothing yet
}

Renderer* Director::renderer() const {
    return state_->renderer;
}

void Director::setClearColor(Rgba c) {
    state_->clearColor = c;
}

EventDispatcher& Director::events() {
    return state_->events;
}

ActionManager& Director::actions() {
    return state_->actions;
}

Scheduler& Director::scheduler() {
    return state_->scheduler;
}

void Director::end() {
    state_->ended = true;
}

bool Director::isEnded() const {
    return state_->ended;
}

}  // namespace engine
