// Setting up a soak session on a fresh engine and game state, and the per-frame checks.
#include "tests/soak/soak_session.h"

#include <cstdio>

#include "app/app_entry.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/view.h"
#include "shell/shuffle.h"
#include "tests/soak/bookkeeping_check.h"
#include "tests/support/layout_check.h"
#include "tests/support/settings_reset.h"

namespace soak {

// Runs the game on a headless host and turns the first broken rule into a fault stamped with the
// game time. Touches, keys and life-cycle changes are handed to the host, and frame() then
// advances it one step and runs the checks over the scene, sound, log and engine lists. Scene
// changes are judged apart from that, in the scene-started hook, against the button press noted
// before the input was delivered. Both paths end in fail(), after which frame() no longer steps
// the host.
SoakSession::SoakSession(engine::Size window, std::uint32_t seed, const std::string& assetDir) : audio_(assetDir) {
    // Everything a launch depends on starts from the same state, so a seed replays the same session.
    testsupport::resetSettings();
    // A default-constructed mt19937 has a fixed seed, so this generator starts alike in every
    // session; `seed` enters only through the random source set next.
    shuffleRandomEngine() = std::mt19937{};
    engine::setRandomSource(engine::seededRandom(seed));
    host_ = std::make_unique<engine::HeadlessHost>(window);
    engine::setAssetRoot(assetDir);
    // Installed before the launch so that the first scene passes through it too; no press is
    // expected yet, so that scene cannot raise a button fault.
    engine::Director::instance().setSceneStartedHook([this](engine::Scene& started) {
        ++scenesStarted_;
        if (std::string problem = buttons_.sceneStarted(started); !problem.empty()) {
            fail(problem);
        }
    });
    pomvilla::startApplication();
    if (!host_->launch()) {
        fail("the game did not launch");
    }
}

// The hook holds `this`, so it goes first: a scene starting during shutdown must not call into a
// session being destroyed.
SoakSession::~SoakSession() {
    engine::Director::instance().setSceneStartedHook(nullptr);
    pomvilla::stopApplication();
    host_.reset();
    engine::setRandomSource({});
}

// Needs a running scene, since the pointer is followed unchecked; callers here test failed()
// first.
engine::Scene& SoakSession::scene() const {
    return *host_->scene();
}

// Keeps the first fault only, as later ones may just follow from it.
void SoakSession::fail(const std::string& fault) {
    if (fault_.empty()) {
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", time());
        fault_ = "at " + std::string(at) + " s: " + fault;
    }
}

bool SoakSession::frame() {
    if (failed()) {
        return false;
    }
    host_->stepFrame();
    // Checked in this order; the later checks rely on the earlier ones (a running scene with its layer).
    std::string problem = scene_.check(host_->scene());
    if (problem.empty()) {
        problem = audio_.checkNewCalls(host_->audio().calls());
    }
    if (problem.empty()) {
        problem = audio_.checkLevels(host_->audio(), inBackground_);
    }
    // Following the scene pointer is sound here because scene_.check() reports a null scene as a
    // problem, which skips this step.
    if (problem.empty()) {
        problem = parental_.check(*host_->scene());
    }
    if (problem.empty() && !log_.firstError().empty()) {
        problem = "the engine logged an error: " + log_.firstError();
    }
    if (problem.empty()) {
        problem = checkBookkeeping();
    }
    if (problem.empty()) {
        problem = buttons_.overdue(engine::Director::instance().time());
    }
    if (problem.empty()) {
        problem = checkLayoutNow();
    }
    if (!problem.empty()) {
        fail(problem);
    }
    return !failed();
}

std::string SoakSession::checkLayoutNow() {
    constexpr double kLayoutCheckSeconds = 3.0;
    // A held finger postpones the check without moving its due time. If it is due at 9.0 s and the
    // finger lifts at 9.4 s, it runs in the next frame that gets this far.
    if (fingersDown_ > 0 || time() < nextLayoutCheck_) {
        return {};
    }
    nextLayoutCheck_ = time() + kLayoutCheckSeconds;
    const std::vector<std::string> faults =
        layoutcheck::checkLayout(*host_->scene(), engine::Director::instance().winSize());
    return faults.empty() ? std::string{} : "layout: " + faults.front();
}

// Stops at the first failing frame; with `n` of 0 or less no frame runs and the result is true.
bool SoakSession::frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (!frame()) {
            return false;
        }
    }
    return true;
}

void SoakSession::touch(engine::TouchPhase phase, int finger, engine::Vec2 p) {
    if (phase == engine::TouchPhase::Down) {
        ++fingersDown_;
    }
    // An Up or Cancel without a matching Down must not take the count below zero, or later touches
    // would be miscounted and layout checks could run under a finger.
    if ((phase == engine::TouchPhase::Up || phase == engine::TouchPhase::Cancel) && fingersDown_ > 0) {
        --fingersDown_;
    }
    switch (phase) {
        case engine::TouchPhase::Down:
            host_->touchDown(p, finger);
            break;
        case engine::TouchPhase::Move:
            host_->touchMove(p, finger);
            break;
        case engine::TouchPhase::Up:
            host_->touchUp(p, finger);
            break;
        case engine::TouchPhase::Cancel:
            host_->touchCancel(p, finger);
            break;
    }
}

void SoakSession::touchDown(int finger, engine::Vec2 p) {
    if (!failed()) {  // after a fault there may be no scene to look at
        buttons_.touchDown(scene());
    }
    touch(engine::TouchPhase::Down, finger, p);
}

void SoakSession::touchMove(int finger, engine::Vec2 p) {
    touch(engine::TouchPhase::Move, finger, p);
}

void SoakSession::touchUp(int finger, engine::Vec2 p) {
    touch(engine::TouchPhase::Up, finger, p);
}

void SoakSession::touchCancel(int finger, engine::Vec2 p) {
    touch(engine::TouchPhase::Cancel, finger, p);
}

void SoakSession::backKey() {
    if (!failed()) {
        // Looked at before the host gets the key, because handling it may close the gate or
        // replace the scene that the press is judged by.
        buttons_.backKey(scene(), engine::Director::instance().time());
    }
    host_->backKey();
}

void SoakSession::background() {
    lifeCycleCall([this] { host_->background(); }, true);
}

void SoakSession::foreground() {
    lifeCycleCall([this] { host_->foreground(); }, false);
}

void SoakSession::lifeCycleCall(const std::function<void()>& call, bool toBackground) {
    // The handlers set the volumes at once, between frames: the audio calls made before them are checked
    // against the old state, the volumes after them against the new one.
    std::string problem = audio_.checkLevels(host_->audio(), inBackground_);
    // Runs even if the first check found a problem, so that `inBackground_` stays in step with the
    // host.
    call();
    inBackground_ = toBackground;
    if (problem.empty()) {
        problem = audio_.checkLevels(host_->audio(), inBackground_);
    }
    if (!problem.empty()) {
        fail(problem);
    }
}

}  // namespace soak
