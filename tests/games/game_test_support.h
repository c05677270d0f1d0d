#pragma once
// What the game behaviour tests share: a headless session with clean settings, and ways to find nodes in the
// scene graph, read the audio log and touch the screen at a node.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/view.h"
#include "shell/settings.h"
#include "tests/support/settings_reset.h"

namespace gametest {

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

/// The first direct child of the running scene, cast to a game class (null if it is another class).
template <class T>
T* runningLayer(const engine::HeadlessHost& host) {
    engine::Scene* scene = host.scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<T*>(scene->children().front().get());
}

/// A node's position in design (world) coordinates, where a finger touches it.
inline engine::Vec2 worldPosition(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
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

/// A headless session on the real asset folder with settings at their launch values, the given level, the
/// design resolution of the window's orientation, a seeded random source and a quiet log.
class HeadlessFixture : public ::testing::Test {
protected:
    explicit HeadlessFixture(engine::Size window = {1024, 768}) : window_(window) {}

    void SetUp() override {
        previousSink_ = engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        host_ = std::make_unique<engine::HeadlessHost>(window_);
        engine::setAssetRoot(POMVILLA_ASSET_DIR);
        const bool landscape = window_.width > window_.height;
        engine::Director::instance().view()->setDesignResolutionSize(
            landscape ? 1024.0F : 768.0F, landscape ? 768.0F : 1024.0F, engine::ResolutionPolicy::ExactFit);
        testsupport::resetSettings();
        whichLevel = 2;  // the games are played on a level
        engine::setRandomSource(engine::seededRandom(20261223));
    }

    void TearDown() override {
        host_.reset();
        engine::setRandomSource({});
        engine::setLogSink(previousSink_);
    }

    engine::HeadlessHost& host() { return *host_; }
    engine::RecordingAudio& audio() { return host_->audio(); }
    /// Index of the next effect to be recorded (for effectCount / effectsSince).
    std::size_t mark() { return audio().effectFiles().size(); }

    /// Finger down on `from`, one frame, moved to `to`, one frame, lifted there, one frame.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        host().touchDown(from);
        host().stepFrame();
        host().touchMove(to);
        host().stepFrame();
        host().touchUp(to);
        host().stepFrame();
    }

private:
    engine::Size window_;
    std::unique_ptr<engine::HeadlessHost> host_;
    engine::LogSink previousSink_;
};

}  // namespace gametest
