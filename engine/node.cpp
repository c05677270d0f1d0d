// Node basics: the tree (children in drawing order, safe removal), transforms, bounding box and drawing.

#include "engine/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <typeinfo>

#include "engine/compaction_hold.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"

namespace engine {

namespace {

// Keeps the node tree and turns it into world transforms and drawing calls. Adding a child appends
// it and marks the list dirty; removing one leaves a null hole. sortChildrenIfNeeded later drops
// the holes, sorts and renumbers, so code that reads children_ directly must expect nulls before
// that. Arrival numbers from one counter break ties between equal z-orders.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

/// Sine and cosine of a clockwise angle in degrees; exact for multiples of 90 so right angles stay exact.
void sinCosDegrees(float degrees, float& s, float& c) {
    const float turns = degrees / 90.0F;
    if (turns == std::floor(turns)) {
        // The second modulo brings negative turns into 0..3: -90 degrees gives turns = -1, then -1
        // + 4 = 3, so the sine is -1 and the cosine 0.
        const long quarter = ((static_cast<long>(turns) % 4) + 4) % 4;
        static constexpr float kSin[4] = {0.0F, 1.0F, 0.0F, -1.0F};
        static constexpr float kCos[4] = {1.0F, 0.0F, -1.0F, 0.0F};
        s = kSin[quarter];
        c = kCos[quarter];
        return;
    }
    const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
    s = std::sin(radians);
    c = std::cos(radians);
}

}  // namespace

Ref<Node> Node::create() {
    return makeRef<Node>();
}

Node::~Node() {
    // Other references may keep a child alive after its parent, so its non-owning parent pointer
    // has to be cleared.
    for (const Ref<Node>& child : children_) {
        if (child) {
            child->parent_ = nullptr;
        }
    }
    if (!ownListeners_.empty()) {
        Director::instance().events().removeListenersFor(this);
    }
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(mangled);
    if (name.starts_with("engine::")) {
        return {};
    }
    return name;
}

Transform Node::nodeToParentTransform() const {
    float s = 0.0F;
    float c = 0.0F;
    sinCosDegrees(rotation_, s, c);
    Transform t;
    // R (clockwise, y up) * S.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 origin = position_;
    if (positionedByCorner()) {
        origin += anchorPoints;
    }
    // The translation puts the anchor on origin. With size 100 x 50, anchor (0.5, 0.5), scale 2,
    // no rotation and position (200, 100), tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
    // Positioned by corner, origin is first moved to (250, 125), which gives (150, 75).
    t.tx = origin.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
    t.ty = origin.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor goes on the left, so a point passes through the nearest parent first and
        // the root last.
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Transform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{{0.0F, 0.0F}, contentSize_});
}

void Node::setLocalZOrder(int z) {
    if (z == z_) {
        return;
    }
    z_ = z;
    // A node without a parent needs only the new z; addChild gives it an arrival number and marks
    // the list dirty.
    if (parent_ != nullptr) {
        arrival_ = nextArrival();  // a reordered child goes last among its new equals
        parent_->childrenDirty_ = true;
    }
}

void Node::addChild(const Ref<Node>& child, int z) {
    if (!child) {
        return;
    }
    addChild(child, z, child->tag_);
}

void Node::addChild(const Ref<Node>& child, int z, int tag) {
    if (!child) {
        return;
    }
    // A node has one parent pointer and one index, so it must leave its old parent before it can
    // be added elsewhere.
    if (child->parent_ != nullptr || child.get() == this) {
        log(LogPriority::Error, "engine", "addChild: the node already has a parent; not added");
        return;
    }
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    child->indexInParent_ = static_cast<std::uint32_t>(children_.size());
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes last, so that onEnter finds the child fully linked into the tree.
    if (running_) {
        child->onEnter();
    }
}

void Node::removeChild(Node* child) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    const Ref<Node> keep(child);  // lives until this returns, whoever else lets go
    // The exit handler runs while parent_ is still set, so it can still reach its parent.
    if (child->running_) {
        child->onExit();
    }
    if (child->parent_ != this) {
        return;  // moved elsewhere by its own exit handler
    }
    child->parent_ = nullptr;
    if (child->indexInParent_ < children_.size() && children_[child->indexInParent_].get() == child) {
        // Emptying the slot instead of erasing it keeps the siblings' indices right and lets a
        // visit in progress carry on.
        children_[child->indexInParent_].reset();
        ++childHoles_;
    }
}

void Node::removeAllChildren() {
    const CompactionHold hold(Director::instance());
    // Exit handlers may change the list during the loop, so it walks a copy. A child that a
    // handler has already removed fails removeChild's parent check and is skipped.
    const std::vector<Ref<Node>> copy = children();
    for (const Ref<Node>& c : copy) {
        removeChild(c.get());
    }
}

void Node::removeFromParent() {
    if (parent_ != nullptr) {
        parent_->removeChild(this);
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_ && childHoles_ == 0) {
        return;
    }
    // Holes go first because the sort below dereferences every entry.
    if (childHoles_ > 0) {
        std::erase_if(children_, [](const Ref<Node>& c) { return !c; });
        childHoles_ = 0;
    }
    if (childrenDirty_) {
        std::sort(children_.begin(), children_.end(), [](const Ref<Node>& l, const Ref<Node>& r) {
            return l->z_ != r->z_ ? l->z_ < r->z_ : l->arrival_ < r->arrival_;
        });
        childrenDirty_ = false;
    }
    // removeChild finds its slot through this index, so it must be renewed after each move.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->indexInParent_ = static_cast<std::uint32_t>(i);
    }
}

const std::vector<Ref<Node>>& Node::children() const {
    sortChildrenIfNeeded();
    return children_;
}

// Returns the first match in drawing order when several children share a tag.
Node* Node::childByTag(int tag) const {
    for (const Ref<Node>& c : children()) {
        if (c->tag_ == tag) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    // A detached subtree has a plain node at its top and gives null; a scene that isn't running is
    // still returned.
    return dynamic_cast<Scene*>(n) != nullptr ? n : nullptr;
}

void Node::visit(RenderQueue& queue, const Transform& parentToWorld) {
    if (!visible_) {
        return;
    }
    const Transform toWorld = parentToWorld * nodeToParentTransform();
    sortChildrenIfNeeded();
    // Both loops share i: with z-orders -1, 0 and 3, the first stops at i = 1, the node draws
    // itself, and the second goes on with 0 and 3.
    std::size_t i = 0;
    // Drawing leaves the tree alone; a child removed meanwhile anyway is skipped.
    for (; i < children_.size() && (!children_[i] || children_[i]->z_ < 0); ++i) {
        if (children_[i]) {
            children_[i]->visit(queue, toWorld);
        }
    }
    draw(queue, toWorld);
    for (; i < children_.size(); ++i) {
        if (children_[i]) {
            children_[i]->visit(queue, toWorld);
        }
    }
}

void Node::draw(RenderQueue& /*queue*/, const Transform& /*toWorld*/) {}

void Node::update(float /*dt*/) {}

}  // namespace engine
