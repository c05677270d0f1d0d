#pragma once
// The scene-graph node: transform, opacity and tint, tag, z-order, children, and the per-node entry points to
// actions, one-shot schedules and per-frame updates.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/inline_vector.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class EventListener;
class RenderQueue;

/// A node of the scene graph. A parent owns its children (Ref<Node>); the parent pointer is non-owning.
///
/// Life: actions, schedules and listeners of a node started while it is not part of the running scene wait
/// until it enters it; when it leaves (removed, or its scene replaced) they are stopped and dropped.
class Node : public RefCounted {
public:
    static Ref<Node> create();

    // --- Kind, for scene dumps and debugging ----------------------------------------------------------
    /// The engine kind: "Node", "Sprite", "Label", "Layer", "ColorLayer", "ClippingNode", "ScrollView",
    /// "Particles" or "Scene".
    [[nodiscard]] virtual std::string_view kind() const { return "Node"; }
    /// The name of the most derived class when it is a game class (outside the engine), else "".
    [[nodiscard]] std::string className() const;
    /// The picture or font file this node shows, or "".
    [[nodiscard]] virtual std::string fileName() const { return {}; }
    /// The text this node shows, or "".
    [[nodiscard]] virtual std::string text() const { return {}; }

    // --- Transform ------------------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    [[nodiscard]] Vec2 position() const { return position_; }
    /// Anchor as a fraction of the content size; sprites and labels default to (0.5, 0.5). Virtual so that
    /// label letters can keep their place on screen when their anchor moves.
    virtual void setAnchorPoint(Vec2 a) { anchor_ = a; }
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    /// Degrees, positive clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool isVisible() const { return visible_; }

    /// Node to parent: maps a point of this node's content rectangle (origin bottom left) into the parent.
    [[nodiscard]] Transform nodeToParentTransform() const;
    [[nodiscard]] Transform nodeToWorldTransform() const;
    [[nodiscard]] Transform worldToNodeTransform() const;
    /// World (design, scene) point to this node's own coordinates, through every ancestor's transform.
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;
    /// The axis-aligned box, in the parent's coordinates, of the content rectangle after this node's transform.
    [[nodiscard]] Rect boundingBox() const;

    // --- Appearance (not inherited by children) ---------------------------------------------------------
    /// 0..255. Opacity is an 8-bit integer; fades truncate.
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    virtual void setColor(Rgb c) { color_ = c; }
    [[nodiscard]] Rgb color() const { return color_; }

    // --- Identity and tree ------------------------------------------------------------------------------
    void setTag(int t) { tag_ = t; }
    [[nodiscard]] int tag() const { return tag_; }
    [[nodiscard]] int localZOrder() const { return z_; }
    void setLocalZOrder(int z);

    void addChild(const Ref<Node>& child) { addChild(child, child->localZOrder()); }
    void addChild(const Ref<Node>& child, int z);
    void addChild(const Ref<Node>& child, int z, int tag);
    /// Removes a child in constant time; safe from the child's own callbacks (the child lives until the
    /// callback returns). The gap it leaves is closed up the next time the children are looked at.
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    [[nodiscard]] Node* parent() const { return parent_; }
    /// Children in drawing order: ascending z-order, ties in order of addition.
    [[nodiscard]] const std::vector<Ref<Node>>& children() const;
    [[nodiscard]] Node* childByTag(int tag) const;
    /// The scene this node belongs to, or null.
    [[nodiscard]] Node* root();
    /// True while the node is part of the running scene.
    [[nodiscard]] bool isRunning() const { return running_; }

    // --- Actions ----------------------------------------------------------------------------------------
    /// Starts an action on this node (it waits while the node is not running). Returns the action.
    Action* runAction(const Ref<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* actionByTag(int tag) const;
    [[nodiscard]] int numberOfRunningActions() const;

    // --- Scheduling -------------------------------------------------------------------------------------
    /// Calls `fn` once, `delaySeconds` of running time from now. A non-empty key replaces an earlier
    /// schedule of this node with the same key.
    void scheduleOnce(std::function<void()> fn, float delaySeconds, const std::string& key = {});
    void unscheduleAll();
    /// Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- Life -------------------------------------------------------------------------------------------
    /// Called when the node becomes part of the running scene (children after the parent).
    virtual void onEnter();
    /// Called when the node leaves the running scene: its actions, schedules and listeners are dropped.
    virtual void onExit();

    // --- Drawing ----------------------------------------------------------------------------------------
    /// Draws this node and its subtree with the given parent-to-world transform.
    virtual void visit(RenderQueue& queue, const Transform& parentToWorld);
    /// Draws this node alone; `toWorld` is its node-to-world transform.
    virtual void draw(RenderQueue& queue, const Transform& toWorld);

    ~Node() override;

    Node() = default;  // use create(); public for makeRef

protected:
    /// Layers and scenes are positioned by their bottom-left corner but scale and rotate about the anchor.
    [[nodiscard]] virtual bool positionedByCorner() const { return false; }
    /// Closes up the gaps of removed children and puts the rest in drawing order.
    void sortChildrenIfNeeded() const;

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;

    /// A one-shot callback asked for while the node was not running; handed to the scheduler on entry.
    struct WaitingSchedule {
        std::function<void()> fn;
        float delay = 0.0F;
        std::string key;
    };

    void dropSchedules();

    Vec2 position_;
    Vec2 anchor_{0.5F, 0.5F};
    Size contentSize_;
    float scaleX_ = 1.0F;
    float scaleY_ = 1.0F;
    float rotation_ = 0.0F;
    std::uint8_t opacity_ = 255;
    Rgb color_;
    bool visible_ = true;
    int tag_ = -1;
    int z_ = 0;
    std::uint64_t arrival_ = 0;  // order of addition, breaks z-order ties
    Node* parent_ = nullptr;
    mutable std::vector<Ref<Node>> children_;  // null where a child was removed, until closed up
    mutable bool childrenDirty_ = false;
    mutable std::size_t childHoles_ = 0;
    mutable std::uint32_t indexInParent_ = 0;  // this node's place in its parent's children_
    bool running_ = false;
    bool updateScheduled_ = false;             // update(dt) wanted; registered with the scheduler while running
    std::vector<Ref<Action>> waitingActions_;  // started while not running, already bound to this node
    std::vector<WaitingSchedule> waitingSchedules_;
    InlineVector<std::uint32_t, 2> actionSlots_;    // places of this node's actions in the action manager's list
    int managedSchedules_ = 0;                      // schedules (once and update) of this node held by the scheduler
    InlineVector<EventListener*, 1> ownListeners_;  // listeners owned by this node (held by the event dispatcher)
};

}  // namespace engine
