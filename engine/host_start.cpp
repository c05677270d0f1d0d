// The common start and stop of the hosts, and the teardown of a start that failed half way.
#include "engine/host_start.h"

#include "engine/assets.h"
#include "engine/random.h"

namespace engine {

namespace {

// Brings a host up step by step through the callbacks in HostStart, and takes it down through the
// same struct, so a caller passes stopHost what it gave startHost. Optional steps go through this
// helper because calling an empty std::function throws.
void run(const std::function<void()>& step) {
    if (step) {
        step();
    }
}

// The teardown depends on how far the start came: a failed launch needs the full stop, a failed
// openHost only the application destroyed, since audio and attach come later, and a missing
// application nothing.
bool fail(const HostStart& start, StartStep step, StartStep* failedAt, const std::string& message) {
    if (start.reportFailure) {
        start.reportFailure(message);
    }
    if (step == StartStep::Launch) {
        stopHost(start);
    } else if (step == StartStep::Host) {
        run(start.destroyApplication);
    }
    if (failedAt != nullptr) {
        *failedAt = step;
    }
    return false;
}

}  // namespace

bool startHost(const HostStart& start, StartStep* failedAt) {
    // Asset root and seed are set first, so the game's creation code already runs with them.
    setAssetRoot(start.assetRoot);
    if (start.seed) {
        setRandomSource(seededRandom(*start.seed));
    }
    run(start.createApplication);
    Application* app = Application::current();
    if (app == nullptr) {
        return fail(start, StartStep::Application, failedAt, "the game did not create its application object");
    }
    if (start.openHost) {
        std::string error;
        if (!start.openHost(app->glContextAttributes(), error)) {
            return fail(start, StartStep::Host, failedAt, error);
        }
    }
    if (start.makeAudio) {
        setAudio(start.makeAudio());
    }
    run(start.attach);
    if (!app->launch()) {
        return fail(start, StartStep::Launch, failedAt, "the game could not start");
    }
    return true;
}

void stopHost(const HostStart& start) {
    run(start.destroyApplication);
    run(start.detach);
    run(start.closeHost);
    // Without makeAudio the start installed no backend, so the current one is left alone.
    if (start.makeAudio) {
        setAudio(nullptr);
    }
}

}  // namespace engine
