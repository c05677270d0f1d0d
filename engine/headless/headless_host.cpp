// The headless session: null renderer, recording audio and a virtual clock driven frame by frame.

#include "engine/headless/headless_host.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/view.h"

namespace engine {

namespace {

/// A window coordinate near `guess` whose mapping back to design space gives `want` exactly, if one exists.
std::optional<float> exactPixel(float guess, float want, const std::function<float(float)>& toDesign) {
    if (toDesign(guess) == want) {
        return guess;
    }
    // Rounding in the mapping can put the guess a few representable floats off, so the search
    // walks outward one float at a time on both sides. It tests at most 32 neighbours, nearest
    // first, and tries the upper one before the lower.
    float up = guess;
    float down = guess;
    for (int i = 0; i < 16; ++i) {
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
        if (toDesign(up) == want) {
            return up;
        }
        if (toDesign(down) == want) {
            return down;
        }
    }
    return std::nullopt;
}

/// Queues a finger's touch at a design point the way a real host does (window pixels, y down) whenever some
/// float pixel maps back to exactly that point; otherwise queues the design point itself so it still lands
/// exactly.
void queueTouch(TouchPhase phase, Vec2 design, int finger) {
    View* view = Director::instance().view();
    if (view == nullptr) {
        return;
    }
    const Vec2 guess = view->designToWindow(design);
    // Each axis is searched alone with the other held at 0, which relies on window x affecting
    // only design x, and y only y.
    const auto px = exactPixel(guess.x, design.x, [view](float x) { return view->windowToDesign({x, 0}).x; });
    const auto py = exactPixel(guess.y, design.y, [view](float y) { return view->windowToDesign({0, y}).y; });
    // One axis without an exact pixel sends the whole point the direct way, so a touch never mixes
    // the two routes.
    if (!px || !py) {
        view->touchAtDesignPoint(phase, finger, design);
        return;
    }
    view->touch(phase, finger, *px, *py);
}

}  // namespace

// Resets the Director before setting it up, so nothing from an earlier session carries over. It is
// then given a pointer to this host's own renderer, which the destructor's reset, run before
// members are destroyed, keeps from outliving the host.
HeadlessHost::HeadlessHost(Size windowPixels, double frameSeconds) : frameSeconds_(frameSeconds) {
    Director::reset();
    Director& d = Director::instance();
    d.setView(View::create("headless", windowPixels));
    d.setAnimationInterval(frameSeconds);
    d.setRenderer(&renderer_);
    auto recording = std::make_unique<RecordingAudio>();
    // The plain pointer is taken before the move, which leaves `recording` empty; setAudio
    // receives the ownership.
    audio_ = recording.get();
    setAudio(std::move(recording));
}

HeadlessHost::~HeadlessHost() {
    Director::reset();
    // Only the address is compared, so audio_ is not dereferenced if another audio object has been
    // installed since.
    if (&engine::audio() == audio_) {
        audio_->onCall = nullptr;
    }
}

bool HeadlessHost::launch() {
    Application* app = Application::current();
    return app != nullptr && app->launch();
}

void HeadlessHost::stepFrame() {
    // Counted before the hook runs, so the hook gets the time at the end of this step: the first
    // frame reports frameSeconds_, not 0.
    ++frames_;
    if (frameStart_) {
        frameStart_(time());
    }
    Director::instance().frame(frameSeconds_);
}

void HeadlessHost::advance(double seconds) {
    // Part frames round up, and the small tolerance stops a rounding error from adding one: at
    // 1/60 s, 0.1 s gives 6 frames and 0.11 s (6.6) gives 7. Zero or negative spans run none.
    const double frames = std::ceil(seconds / frameSeconds_ - 1e-6);
    for (long i = 0; i < static_cast<long>(frames); ++i) {
        stepFrame();
    }
}

void HeadlessHost::advanceTo(double t) {
    // Stops at the first frame at or past `t`, less a tolerance for rounding; a time already
    // reached runs nothing.
    while (time() < t - 1e-9) {
        stepFrame();
    }
}

double HeadlessHost::time() const {
    // Multiplying the frame count avoids the error that would build up from adding frameSeconds_
    // every frame.
    return static_cast<double>(frames_) * frameSeconds_;
}

void HeadlessHost::give(TouchPhase phase, Vec2 design, int finger) {
    // Only a new press waits; moves, releases and cancels go through at once. Waiting runs real
    // frames, so the clock advances, and once kMaxTouchHold has passed the press is given even if
    // still busy.
    if (phase == TouchPhase::Down && holdWhile_) {
        const double limit = time() + kMaxTouchHold;
        while (holdWhile_() && time() < limit) {
            stepFrame();
        }
    }
    if (recorder_) {
        // Recorded after any wait, so the time is when the touch was really given, and in design
        // units, before the conversion to window pixels.
        recorder_(GivenTouch{time(), phase, design, finger});
    }
    queueTouch(phase, design, finger);
}

void HeadlessHost::touch(TouchPhase phase, Vec2 design, int finger) {
    give(phase, design, finger);
}

void HeadlessHost::touchDown(Vec2 design, int finger) {
    give(TouchPhase::Down, design, finger);
}

void HeadlessHost::touchMove(Vec2 design, int finger) {
    give(TouchPhase::Move, design, finger);
}

void HeadlessHost::touchUp(Vec2 design, int finger) {
    give(TouchPhase::Up, design, finger);
}

void HeadlessHost::touchCancel(Vec2 design, int finger) {
    give(TouchPhase::Cancel, design, finger);
}

void HeadlessHost::tap(Vec2 design, int finger) {
    touchDown(design, finger);
    // One frame separates press and release. None runs after the release, so the caller steps on
    // to see its effect.
    stepFrame();
    touchUp(design, finger);
}

void HeadlessHost::recordTouches(std::function<void(const GivenTouch& touch)> recorder) {
    recorder_ = std::move(recorder);
}

void HeadlessHost::holdTouchesWhile(std::function<bool()> busy) {
    holdWhile_ = std::move(busy);
}

void HeadlessHost::onFrameStart(std::function<void(double time)> hook) {
    frameStart_ = std::move(hook);
}

void HeadlessHost::backKey() {
    if (View* v = Director::instance().view()) {
        v->keyReleased(KeyCode::Back);
    }
}

void HeadlessHost::resizeWindow(Size pixels) {
    if (View* v = Director::instance().view()) {
        v->setFrameSize(pixels);
    }
}

void HeadlessHost::scrollPixels(float dx, float dy) {
    if (View* v = Director::instance().view()) {
        v->scrollPixels(dx, dy);
    }
}

void HeadlessHost::background() {
    if (Application* app = Application::current()) {
        app->enterBackground();
    }
}

void HeadlessHost::foreground() {
    if (Application* app = Application::current()) {
        app->enterForeground();
    }
}

Scene* HeadlessHost::scene() const {
    return Director::instance().runningScene();
}

}  // namespace engine
