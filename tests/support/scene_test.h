#pragma once
// The one harness of the screen and game tests: a headless session on the virtual clock with the real assets,
// fresh settings, a restored random source and a captured log, plus helpers that find nodes in the scene graph,
// touch them and read the recorded audio calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/types.h"

namespace scenetest {

/// One frame of the virtual clock.
constexpr double kFrame = 1.0 / 60.0;

/// The middle of the node's bounding box in world (design) coordinates.
engine::Vec2 worldCentre(const engine::Node& node);

/// A logged line.
struct LogLine {
    engine::LogPriority priority;
    std::string tag;
    std::string message;
};

/// Base fixture: settings at their launch values, the repository's assets, the log captured, the random source
/// restored afterwards. Call useWindow() or launchApp() first in each test.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A headless session of this window size with the screens' adaptation applied as at launch: the design
    /// resolution (1024 x 768 when wider than tall, else 768 x 1024) and the phone settings.
    void useWindow(engine::Size pixels);
    /// The real start-up path: the application object's launch on a window of this size (runs the title).
    void launchApp(engine::Size pixels);
    /// Runs `scene` as the first scene.
    static void run(const engine::Ref<engine::Scene>& scene);

    engine::HeadlessHost& host() { return *host_; }
    engine::RecordingAudio& audio() { return host_->audio(); }
    /// Index of the next effect to be recorded (for effectCount / effectsSince).
    std::size_t mark() { return audio().effectFiles().size(); }
    [[nodiscard]] engine::Scene* scene() const { return engine::Director::instance().runningScene(); }
    /// Virtual seconds since the session started.
    [[nodiscard]] double now() const { return host_->time(); }
    void advance(double seconds) { host_->advance(seconds); }
    void advanceTo(double t) { host_->advanceTo(t); }

    /// Touches down at a world point, lifts one frame later and delivers that too. Returns the virtual time of
    /// the frame that handled the touch-down.
    double tapAt(engine::Vec2 world);
    /// tapAt() the middle of a node's bounding box, converted to world coordinates.
    double tapNode(const engine::Node& node) { return tapAt(worldCentre(node)); }
    /// Down at `from`, moves in 1-unit steps one frame apart to `from + (dx, 0)`, up there.
    void drag(engine::Vec2 from, float dx);
    /// Finger down on `from`, one frame, moved to `to`, one frame, lifted there, one frame.
    void drag(engine::Vec2 from, engine::Vec2 to);

    /// Times (virtual seconds) at which the effect `file` was played.
    [[nodiscard]] std::vector<double> effectTimes(const std::string& file) const;
    /// Effects played whose file starts with `prefix`.
    [[nodiscard]] std::vector<std::string> effectsStartingWith(const std::string& prefix) const;
    /// Times at which the music `file` was started (looping).
    [[nodiscard]] std::vector<double> musicPlayTimes(const std::string& file) const;
    /// Values of the music volume calls, in order.
    [[nodiscard]] std::vector<float> musicVolumeCalls() const;
    /// Number of audio calls recorded so far.
    [[nodiscard]] std::size_t audioCallCount() const;

    std::vector<LogLine> logLines;

private:
    std::unique_ptr<engine::HeadlessHost> host_;
    bool appStarted_ = false;
};

/// Every node under `root` (root included) for which `match` holds, depth first in drawing order.
inline void collect(engine::Node& root, const std::function<bool(engine::Node&)>& match,
                    std::vector<engine::Node*>& out) {
    if (match(root)) {
        out.push_back(&root);
    }
    for (const engine::Ref<engine::Node>& child : root.children()) {
        collect(*child, match, out);
    }
}

/// The sprites under `root` that show `file`.
inline std::vector<engine::Sprite*> spritesShowing(engine::Node& root, const std::string& file) {
    std::vector<engine::Node*> nodes;
    collect(
        root, [&](engine::Node& n) { return n.kind() == "Sprite" && n.fileName() == file; }, nodes);
    std::vector<engine::Sprite*> sprites;
    sprites.reserve(nodes.size());
    for (engine::Node* n : nodes) {
        sprites.push_back(dynamic_cast<engine::Sprite*>(n));
    }
    return sprites;
}

/// The one sprite under `root` that shows `file` (fails the test when there is not exactly one).
inline engine::Sprite* theSprite(engine::Node& root, const std::string& file) {
    std::vector<engine::Sprite*> found = spritesShowing(root, file);
    EXPECT_EQ(found.size(), 1U) << file;
    return found.empty() ? nullptr : found.front();
}

/// How often `file` was played as an effect in the recorded calls from index `from` on.
inline int effectCount(const engine::RecordingAudio& audio, const std::string& file, std::size_t from = 0) {
    const std::vector<std::string> files = audio.effectFiles();
    return static_cast<int>(
        std::count(files.begin() + static_cast<std::ptrdiff_t>(std::min(from, files.size())), files.end(), file));
}

/// Effect files played from index `from` on.
inline std::vector<std::string> effectsSince(const engine::RecordingAudio& audio, std::size_t from) {
    std::vector<std::string> files = audio.effectFiles();
    files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(std::min(from, files.size())));
    return files;
}

/// The first direct child of the running scene, cast to a layer class (null if it is another class).
template <class T>
T* runningLayer(const engine::HeadlessHost& host) {
    engine::Scene* scene = host.scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<T*>(scene->children().front().get());
}

/// Depth-first, in drawing order: every node under `root` (root included) for which `pred` holds.
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(const engine::Node&)>& pred);
/// The first node under `root` showing the picture `file`, or null.
engine::Node* findByFile(engine::Node* root, const std::string& file);
/// The first node under `root` whose picture file starts with `prefix`, or null.
engine::Node* findByFilePrefix(engine::Node* root, const std::string& prefix);

/// The first node under `root` of class T, or null.
template <class T>
T* findClass(engine::Node* root) {
    std::vector<engine::Node*> found =
        findAll(root, [](const engine::Node& n) { return dynamic_cast<const T*>(&n) != nullptr; });
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

/// Number of nodes of class T under `root`.
template <class T>
std::size_t countClass(engine::Node* root) {
    return findAll(root, [](const engine::Node& n) { return dynamic_cast<const T*>(&n) != nullptr; }).size();
}

/// The node's bounding box converted to world coordinates (axis-aligned around the converted corners).
engine::Rect worldBox(const engine::Node& node);
/// The world position of the node's anchor.
engine::Vec2 worldPosition(const engine::Node& node);

}  // namespace scenetest
