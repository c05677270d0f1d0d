#pragma once
// Small helpers of the end-to-end paths: the running screen's class, waiting for a screen, finding a picture in
// the scene graph, world positions and reading values out of the headless runner's trace lines.

#include <string>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/node.h"

namespace e2e {

/// The class name of the running scene's layer ("" when there is none).
inline std::string screen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene == nullptr || scene->children().empty() ? "" : scene->children().front()->className();
}

/// Advances frame by frame until `screen()` is `name`, at most `limit` seconds.
inline bool waitForScreen(engine::HeadlessHost& host, const std::string& name, double limit) {
    const double end = host.time() + limit;
    while (screen() != name && host.time() < end) {
        host.stepFrame();
    }
    return screen() == name;
}

/// The running scene's layer (the scene must hold one).
inline engine::Node& layer() {
    return *engine::Director::instance().runningScene()->children().front();
}

/// The first sprite under `root` (depth first) that shows `file`, or null.
inline engine::Node* findPicture(engine::Node& root, const std::string& file) {
    if (root.kind() == "Sprite" && root.fileName() == file) {
        return &root;
    }
    for (const engine::Ref<engine::Node>& child : root.children()) {
        if (engine::Node* found = findPicture(*child, file)) {
            return found;
        }
    }
    return nullptr;
}

inline engine::Vec2 worldPosition(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

/// The text after the first `marker` at or after `from` in `line`, up to the next of `end` ("" if absent).
inline std::string after(const std::string& line, const std::string& marker, const std::string& end,
                         std::size_t from = 0) {
    const std::size_t at = line.find(marker, from);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + marker.size();
    return line.substr(begin, line.find_first_of(end, begin) - begin);
}

/// The screen a trace line of a scene change names ("" when the line is no scene change).
inline std::string sceneOf(const std::string& line) {
    return after(line, R"("ev":"scene","layers":[")", "\"");
}

/// The map's horizontal place of level `level` in a trace dump: its picture's x plus the scroll offset.
inline double mapPlaceOfLevel(const std::string& dump, int level) {
    const std::size_t scrollView = dump.find(R"("type":"ScrollView")");
    if (scrollView == std::string::npos) {
        return -1.0;
    }
    const std::string containerX = after(dump, R"("x":)", ",", dump.find(R"("children":[{"type":"Layer")", scrollView));
    const std::string levelX =
        after(dump, R"("x":)", ",", dump.find(R"("file":"Level_)" + std::to_string(level) + R"(.png")"));
    if (containerX.empty() || levelX.empty()) {
        return -1.0;
    }
    return std::stod(containerX) + std::stod(levelX);
}

}  // namespace e2e
