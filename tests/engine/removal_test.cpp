// Removing nodes, actions and listeners out of order from long lists: what stays keeps running, keeps its
// place in drawing order and still gets touches, and what went is never reached again.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action_manager.h"
#include "engine/actions.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

constexpr int kNodes = 40;
constexpr int kMoveTag = 7;

/// How the chosen nodes are taken out.
struct RemovalCase {
    std::string name;
    /// Takes node `i` (of `layer`) out in this case's way.
    std::function<void(Layer& layer, Node& node, TouchListener& listener)> remove;
    bool nodeLeaves;     // the node is no longer a child
    bool actionsStop;    // both its actions stop
    bool moveStops;      // its tagged move stops
    bool listenerStops;  // its listener is no longer asked
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

/// Adds to `node` a listener that notes `number` in `asked` whenever a touch begins, and lets the touch go on.
Ref<TouchListener> addRecordingListener(Node& node, std::vector<int>& asked, int number) {
    auto listener = TouchListener::create();
    listener->onBegan = [&asked, number](const Touch&) {
        asked.push_back(number);
        return false;
    };
    Director::instance().events().addListener(listener, &node);
    return listener;
}

/// Every third node, and the first and the last: removals from the front, the middle and the end.
bool chosen(int i) {
    return i % 3 == 0 || i == kNodes - 1;
}

class RemovalTest : public EngineTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, WhatStaysKeepsRunningInOrderAndWhatWentIsNotReached) {
    auto layer = Layer::create();
    scene->addChild(layer);
    std::vector<Node*> nodes;
    std::vector<Ref<TouchListener>> listeners;
    std::vector<int> asked;
    for (int i = 0; i < kNodes; ++i) {
        auto node = Node::create();
        node->setTag(i);
        // Equal z-orders: drawing order is the order of addition.
        layer->addChild(node);
        auto move = RepeatForever::create(MoveBy::create(1.0F, {60.0F, 0.0F}));
        move->setTag(kMoveTag);
        node->runAction(move);
        node->runAction(RepeatForever::create(RotateBy::create(1.0F, 60.0F)));
        listeners.push_back(addRecordingListener(*node, asked, i));
        nodes.push_back(node.get());
    }
    frames(2);
    // Removed from the back half first, then the front, so that places move in both directions.
    std::vector<Ref<Node>> keep(nodes.begin(), nodes.end());
    for (int i = kNodes - 1; i >= kNodes / 2; --i) {
        if (chosen(i)) {
            GetParam().remove(*layer, *nodes[i], *listeners[i]);
        }
    }
    for (int i = 0; i < kNodes / 2; ++i) {
        if (chosen(i)) {
            GetParam().remove(*layer, *nodes[i], *listeners[i]);
        }
    }
    std::vector<Vec2> before(nodes.size());
    std::transform(nodes.begin(), nodes.end(), before.begin(), [](const Node* n) { return n->position(); });
    frames(30);
    host.touchDown({512, 384});
    frames(1);

    std::vector<int> children;
    for (const Ref<Node>& c : layer->children()) {
        children.push_back(c->tag());
    }
    std::vector<int> expectedChildren;
    std::vector<int> expectedAsked;
    for (int i = 0; i < kNodes; ++i) {
        const bool out = chosen(i);
        if (!(out && GetParam().nodeLeaves)) {
            expectedChildren.push_back(i);
        }
        const bool asks = !(out && (GetParam().listenerStops || GetParam().nodeLeaves));
        if (asks) {
            expectedAsked.insert(expectedAsked.begin(), i);  // the node drawn last is asked first
        }
        const bool moveGone = out && (GetParam().moveStops || GetParam().actionsStop || GetParam().nodeLeaves);
        const bool spinGone = out && (GetParam().actionsStop || GetParam().nodeLeaves);
        EXPECT_EQ(nodes[i]->position().x > before[i].x, !moveGone) << "node " << i;
        EXPECT_EQ(nodes[i]->numberOfRunningActions(), (moveGone ? 0 : 1) + (spinGone ? 0 : 1)) << "node " << i;
        EXPECT_EQ(nodes[i]->actionByTag(kMoveTag) != nullptr, !moveGone) << "node " << i;
    }
    EXPECT_EQ(children, expectedChildren);
    EXPECT_EQ(asked, expectedAsked);
    const auto stayed = static_cast<std::size_t>(expectedAsked.size());
    EXPECT_EQ(Director::instance().events().listenerCount(), stayed);
}

INSTANTIATE_TEST_SUITE_P(
    Each, RemovalTest,
    ::testing::Values(
        RemovalCase{"RemoveChild", [](Layer& layer, Node& node, TouchListener&) { layer.removeChild(&node); }, true,
                    true, true, true},
        RemovalCase{"StopAllActions", [](Layer&, Node& node, TouchListener&) { node.stopAllActions(); }, false, true,
                    true, false},
        RemovalCase{"StopActionByTag", [](Layer&, Node& node, TouchListener&) { node.stopActionByTag(kMoveTag); },
                    false, false, true, false},
        RemovalCase{"StopTheTaggedAction",
                    [](Layer&, Node& node, TouchListener&) { node.stopAction(node.actionByTag(kMoveTag)); }, false,
                    false, true, false},
        RemovalCase{
            "RemoveListener",
            [](Layer&, Node&, TouchListener& listener) { Director::instance().events().removeListener(&listener); },
            false, false, false, true}),
    [](const ::testing::TestParamInfo<RemovalCase>& p) { return p.param.name; });

using ChildRemovalTest = EngineTest;

TEST_F(ChildRemovalTest, RemovingAllChildrenLeavesAnEmptyLayerThatTakesNewOnes) {
    auto layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kNodes; ++i) {
        auto node = Node::create();
        node->runAction(RepeatForever::create(MoveBy::create(1.0F, {1.0F, 0.0F})));
        layer->addChild(node, i % 3);
    }
    frames(1);
    layer->removeAllChildren();
    EXPECT_TRUE(layer->children().empty());
    EXPECT_EQ(Director::instance().actions().size(), 0U);
    auto late = Node::create();
    late->setTag(99);
    layer->addChild(late);
    ASSERT_EQ(layer->children().size(), 1U);
    EXPECT_EQ(layer->children().front()->tag(), 99);
    EXPECT_EQ(late->parent(), layer.get());
}

/// A node that, as it leaves the scene, stops the spin of a node that stays and starts a move and a listener
/// on it: game code run in the middle of a subtree's teardown.
class ExitHandler : public Node {
public:
    explicit ExitHandler(Node* stays) : stays_(stays) {}
    void onExit() override {
        Node::onExit();
        stays_->stopActionByTag(kSpinTag);
        stays_->runAction(MoveBy::create(1.0F, {30.0F, 0.0F}));
        auto listener = TouchListener::create();
        listener->onBegan = [this](const Touch&) {
            ++lateTouches;
            return false;
        };
        Director::instance().events().addListener(listener, stays_);
    }
    static constexpr int kSpinTag = 3;
    int lateTouches = 0;

private:
    Node* stays_;
};

TEST_F(ChildRemovalTest, ExitHandlerChangingTheSceneWhileASubtreeLeavesIsHonoured) {
    auto stays = Node::create();
    scene->addChild(stays);
    auto spin = RepeatForever::create(RotateBy::create(1.0F, 90.0F));
    spin->setTag(ExitHandler::kSpinTag);
    stays->runAction(spin);
    // The leaving subtree: many nodes with actions and listeners, the handler in the middle of them.
    auto leaving = Layer::create();
    scene->addChild(leaving);
    auto handler = makeRef<ExitHandler>(stays.get());
    for (int i = 0; i < kNodes; ++i) {
        auto node = Node::create();
        node->runAction(RepeatForever::create(MoveBy::create(1.0F, {1.0F, 0.0F})));
        Director::instance().events().addListener(TouchListener::create(), node.get());
        leaving->addChild(node);
        if (i == kNodes / 2) {
            leaving->addChild(handler);
        }
    }
    frames(2);
    const float angle = stays->rotation();
    leaving->removeFromParent();

    EXPECT_EQ(Director::instance().actions().size(), 1U);  // only the handler's new move
    EXPECT_EQ(Director::instance().events().listenerCount(), 1U);
    frames(60);
    EXPECT_FLOAT_EQ(stays->rotation(), angle);
    EXPECT_NEAR(stays->position().x, 30.0F, 1e-3F);
    host.touchDown({512, 384});
    frames(1);
    EXPECT_EQ(handler->lateTouches, 1);
}

TEST_F(ChildRemovalTest, ANodeWithManyActionsAndListenersLosesThemOneByOneInAnyOrder) {
    constexpr int kMany = 7;  // more than a node keeps without the heap
    auto node = Node::create();
    scene->addChild(node);
    std::vector<Ref<TouchListener>> listeners;
    std::vector<int> asked;
    for (int i = 0; i < kMany; ++i) {
        auto move = RepeatForever::create(MoveBy::create(1.0F, {1.0F, 0.0F}));
        move->setTag(i);
        node->runAction(move);
        listeners.push_back(addRecordingListener(*node, asked, i));
    }
    frames(1);
    for (const int i : {3, 0, 6}) {  // the middle, the first and the last
        node->stopActionByTag(i);
        Director::instance().events().removeListener(listeners[static_cast<std::size_t>(i)].get());
    }
    EXPECT_EQ(node->numberOfRunningActions(), kMany - 3);
    for (const int i : {1, 2, 4, 5}) {
        EXPECT_NE(node->actionByTag(i), nullptr) << i;
    }
    for (const int i : {0, 3, 6}) {
        EXPECT_EQ(node->actionByTag(i), nullptr) << i;
    }
    host.touchDown({512, 384});
    frames(1);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 4, 5}));
    node->removeFromParent();
    EXPECT_EQ(Director::instance().actions().size(), 0U);
    EXPECT_EQ(Director::instance().events().listenerCount(), 0U);
}

}  // namespace
}  // namespace enginetest
