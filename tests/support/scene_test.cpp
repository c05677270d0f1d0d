// The scene test harness and its scene-graph, touch and audio helpers.
#include "tests/support/scene_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/app_entry.h"
#include "app/game_routes.h"
#include "engine/assets.h"
#include "engine/random.h"
#include "engine/view.h"
#include "shell/screen_shape.h"
#include "shell/settings.h"
#include "tests/support/no_voices.h"
#include "tests/support/settings_reset.h"

namespace scenetest {

void SceneTest::SetUp() {
    testsupport::resetSettings();
    pomvilla::fillSceneRoutes();
    testsupport::useNoVoices();
    // The sink captures this fixture, so it must be taken out again before the fixture is
    // destroyed, which TearDown does. Tag and message arrive as views and are copied into strings,
    // so logLines can be read after the logging call has returned.
    engine::setLogSink([this](engine::LogPriority p, std::string_view tag, std::string_view message) {
        logLines.push_back({p, std::string(tag), std::string(message)});
    });
}

void SceneTest::TearDown() {
    // Only launchApp sets the flag, so a test that used useWindow skips the stop. The application
    // is stopped while its host still exists, and the log sink goes last, so lines logged while
    // the host is torn down still have a live logLines to land in.
    if (appStarted_) {
        pomvilla::stopApplication();
    }
    host_.reset();
    engine::setRandomSource({});
    engine::setLogSink({});
}

void SceneTest::useWindow(engine::Size pixels) {
    // The explicit reset matters: assigning the new host directly would construct it before the
    // old one is destroyed, and two would exist for a moment.
    host_.reset();  // one session at a time: the host owns the director's state
    host_ = std::make_unique<engine::HeadlessHost>(pixels);
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    screenshape::applyForWindow();
}

void SceneTest::launchApp(engine::Size pixels) {
    host_.reset();
    host_ = std::make_unique<engine::HeadlessHost>(pixels);
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    pomvilla::startApplication();
    // Set before the launch is checked, so TearDown also stops an application whose launch failed.
    // ASSERT_TRUE returns from this function only; the calling test's body carries on after a
    // failure.
    appStarted_ = true;
    ASSERT_TRUE(host_->launch());
}

void SceneTest::run(const engine::Ref<engine::Scene>& scene) {
    engine::Director::instance().runScene(scene);
}

double SceneTest::tapAt(engine::Vec2 world) {
    host_->touchDown(world);
    host_->stepFrame();
    // Read between the two steps, so it is the time of the frame that got the touch-down, not of
    // the later one that got the lift.
    const double handled = host_->time();
    host_->touchUp(world);
    host_->stepFrame();
    return handled;
}

// Moves by whole units, then lifts at the exact end point. With dx = -3 the finger visits x-1, x-2
// and x-3, one frame each; with dx = 2.4 it visits x+1 and x+2 and lifts at x+2.4. A dx that
// rounds to 0 sends no move, just the touch-down and the lift.
void SceneTest::drag(engine::Vec2 from, float dx) {
    host_->touchDown(from);
    host_->stepFrame();
    const float step = dx < 0.0F ? -1.0F : 1.0F;
    const int steps = static_cast<int>(std::lround(std::fabs(dx)));
    for (int i = 1; i <= steps; ++i) {
        host_->touchMove({from.x + step * static_cast<float>(i), from.y});
        host_->stepFrame();
    }
    host_->touchUp({from.x + dx, from.y});
    host_->stepFrame();
}

// Sends the whole distance as a single move, so the points between are not visited; the overload
// taking dx is the one for gradual movement.
void SceneTest::drag(engine::Vec2 from, engine::Vec2 to) {
    host_->touchDown(from);
    host_->stepFrame();
    host_->touchMove(to);
    host_->stepFrame();
    host_->touchUp(to);
    host_->stepFrame();
}

std::vector<double> SceneTest::effectTimes(const std::string& file) const {
    std::vector<double> times;
    for (const engine::AudioCall& c : host_->audio().calls()) {
        if (c.channel == "effect" && c.call == "play" && c.file == file) {
            times.push_back(c.time);
        }
    }
    return times;
}

std::vector<std::string> SceneTest::effectsStartingWith(const std::string& prefix) const {
    std::vector<std::string> files;
    for (const engine::AudioCall& c : host_->audio().calls()) {
        // rfind with position 0 can match only at the start of the name, which makes this a prefix
        // test; an empty prefix matches every played effect.
        if (c.channel == "effect" && c.call == "play" && c.file.rfind(prefix, 0) == 0) {
            files.push_back(c.file);
        }
    }
    return files;
}

std::vector<double> SceneTest::musicPlayTimes(const std::string& file) const {
    std::vector<double> times;
    for (const engine::AudioCall& c : host_->audio().calls()) {
        // Music started without looping is left out, so an empty result does not prove that the
        // file was not played.
        if (c.channel == "music" && c.call == "play" && c.file == file && c.loop) {
            times.push_back(c.time);
        }
    }
    return times;
}

std::vector<float> SceneTest::musicVolumeCalls() const {
    std::vector<float> values;
    for (const engine::AudioCall& c : host_->audio().calls()) {
        if (c.channel == "music" && c.call == "volume") {
            values.push_back(c.value);
        }
    }
    return values;
}

std::size_t SceneTest::audioCallCount() const {
    return host_->audio().calls().size();
}

namespace {

// Tests a node before its children and takes the children in their stored order, so a parent comes
// ahead of its descendants in the result. The finders that return the front element rely on this
// order.
void collect(engine::Node* node, const std::function<bool(const engine::Node&)>& pred,
             std::vector<engine::Node*>& out) {
    if (pred(*node)) {
        out.push_back(node);
    }
    for (const engine::Ref<engine::Node>& child : node->children()) {
        collect(child.get(), pred, out);
    }
}

}  // namespace

std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(const engine::Node&)>& pred) {
    std::vector<engine::Node*> out;
    // A null root yields an empty list, so the finders built on this return null for it.
    if (root != nullptr) {
        collect(root, pred, out);
    }
    return out;
}

engine::Node* findByFile(engine::Node* root, const std::string& file) {
    std::vector<engine::Node*> found = findAll(root, [&](const engine::Node& n) { return n.fileName() == file; });
    return found.empty() ? nullptr : found.front();
}

engine::Node* findByFilePrefix(engine::Node* root, const std::string& prefix) {
    std::vector<engine::Node*> found =
        findAll(root, [&](const engine::Node& n) { return n.fileName().rfind(prefix, 0) == 0; });
    return found.empty() ? nullptr : found.front();
}

// The bounding box is in the parent's coordinates, so its corners are converted through the
// parent, not the node itself, which would apply the node's own transform twice. Without a parent
// the box is returned as it is.
engine::Rect worldBox(const engine::Node& node) {
    const engine::Rect box = node.boundingBox();
    const engine::Node* parent = node.parent();
    if (parent == nullptr) {
        return box;
    }
    // Under a rotated parent any corner can become the extreme one, so two opposite corners are
    // not enough. A 10 x 10 box turned by 45 degrees gives a world box of about 14.1 x 14.1.
    const std::array<engine::Vec2, 4> corners{{
        parent->convertToWorldSpace({box.minX(), box.minY()}),
        parent->convertToWorldSpace({box.maxX(), box.minY()}),
        parent->convertToWorldSpace({box.minX(), box.maxY()}),
        parent->convertToWorldSpace({box.maxX(), box.maxY()}),
    }};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Rect box = worldBox(node);
    return {box.midX(), box.midY()};
}

// A node's position is given in its parent's space, hence the conversion through the parent. This
// is the anchor's place, which differs from worldCentre when the anchor is not in the middle.
engine::Vec2 worldPosition(const engine::Node& node) {
    const engine::Node* parent = node.parent();
    return parent == nullptr ? node.position() : parent->convertToWorldSpace(node.position());
}

}  // namespace scenetest
