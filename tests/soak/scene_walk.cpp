// Drawing-order walks over the scene graph, cached class names and the on-screen sprite list.
#include "tests/soak/scene_walk.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

namespace soak {

namespace {

// The children must be sorted by local z-order: the first loop stops at the first child that is
// not negative and the second carries on from the same index. fn must not add or remove children,
// since the list is walked by reference.
void walk(engine::Node& node, const engine::Transform& parentToWorld, bool parentShown,
          const std::function<void(const Visit&)>& fn) {
    // Hidden nodes are still visited; the flag, combined on the way down, tells callers to skip a
    // whole hidden subtree.
    const Visit visit{&node, parentToWorld * node.nodeToParentTransform(), parentShown && node.isVisible()};
    const std::vector<engine::Ref<engine::Node>>& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) {
        walk(*children[i], visit.toWorld, visit.shown, fn);
    }
    fn(visit);
    for (; i < children.size(); ++i) {
        walk(*children[i], visit.toWorld, visit.shown, fn);
    }
}

}  // namespace

void walkInDrawingOrder(engine::Node& root, const std::function<void(const Visit&)>& fn) {
    // A walk may start below the scene, so the root's own parent supplies the transform that makes
    // every box a world box.
    const engine::Transform toParent =
        root.parent() != nullptr ? root.parent()->nodeToWorldTransform() : engine::Transform::identity();
    walk(root, toParent, true, fn);
}

const std::string& gameClassOf(const engine::Node& node) {
    // Callers may keep the returned reference, because an unordered_map does not move its elements
    // when it grows.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type(typeid(node));
    auto found = names.find(type);
    if (found == names.end()) {
        found = names.emplace(type, node.className()).first;
    }
    return found->second;
}

engine::Rect worldBox(const Visit& visit) {
    const engine::Size size = visit.node->contentSize();
    return visit.toWorld.apply(engine::Rect{{0.0F, 0.0F}, size});
}

std::vector<Target> targetsUnder(engine::Node& root, engine::Size design) {
    std::vector<Target> targets;
    const engine::Rect screen{{0.0F, 0.0F}, design};
    walkInDrawingOrder(root, [&](const Visit& v) {
        auto* sprite = dynamic_cast<engine::Sprite*>(v.node);
        if (sprite == nullptr || !v.shown || v.node->opacity() == 0) {
            return;
        }
        // Aim at the middle of the part that is on screen: cards may stand half outside the design area.
        const engine::Rect box = worldBox(v);
        // A box from x = -80 to 40 is cut to 0 to 40 and aimed at 20; its own middle, -20, would
        // be off screen.
        const float left = std::max(box.minX(), screen.minX());
        const float right = std::min(box.maxX(), screen.maxX());
        const float bottom = std::max(box.minY(), screen.minY());
        const float top = std::min(box.maxY(), screen.maxY());
        // The strict comparisons drop boxes that only touch the edge or have no area.
        if (left < right && bottom < top) {
            targets.push_back({sprite, {(left + right) * 0.5F, (bottom + top) * 0.5F}});
        }
    });
    return targets;
}

engine::Node* topGameLayer(engine::Scene& scene) {
    engine::Node* top = nullptr;
    // Each match overwrites the last, so the node drawn latest remains.
    walkInDrawingOrder(scene, [&](const Visit& v) {
        if (v.node != &scene && !gameClassOf(*v.node).empty()) {
            top = v.node;
        }
    });
    return top;
}

engine::Node* findByFile(engine::Node& root, const std::string& file) {
    engine::Node* found = nullptr;
    // The walk cannot stop early, so the null test keeps the first match.
    walkInDrawingOrder(root, [&](const Visit& v) {
        if (found == nullptr && v.node->fileName() == file) {
            found = v.node;
        }
    });
    return found;
}

}  // namespace soak
