// The life of a node: work waits until the node's scene runs, is dropped when the node leaves, removal from
// inside a node's own callbacks is safe, and scene changes asked for during a frame happen at its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// The tests step the director with frames(n), one frame being 1/60 s, so a time in seconds times
// 60 gives the frame count to wait for. `scene` is already running when a test body starts, so a
// child added to it enters at once.
class LifeTest : public EngineTest {};

/// A node that writes its enter and exit calls into a shared journal.
class JournalNode : public Node {
public:
    // The journal is held by reference, so it must outlive the node's last enter or exit call.
    JournalNode(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void onEnter() override {
        // Written before the base call, so whatever that call sets off in the children is
        // journaled after the parent. Swapping the two lines could turn the order that the subtree
        // test checks.
        journal_.push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        journal_.push_back("exit " + name_);
        Node::onExit();
    }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

TEST_F(LifeTest, ActionsAndSchedulesWaitUntilTheSceneRuns) {
    auto next = Scene::create();
    auto n = Node::create();
    next->addChild(n);
    n->setPosition(0.0F, 0.0F);
    n->runAction(MoveBy::create(1.0F, {60.0F, 0.0F}));
    bool fired = false;
    n->scheduleOnce([&] { fired = true; }, 0.5F);
    // Two seconds, longer than both the 1 s move and the 0.5 s schedule, so a clock that ran for a
    // scene not yet shown would be caught by the checks below.
    frames(120);  // the scene is built but not shown
    EXPECT_EQ(n->position().x, 0.0F);
    EXPECT_FALSE(fired);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    Director::instance().replaceScene(next);
    frames(1);  // the swap happens at the end of this frame
    EXPECT_EQ(Director::instance().runningScene(), next.get());
    // The swap comes after this frame's work has been stepped, so the new scene's action has not
    // moved yet.
    EXPECT_EQ(n->position().x, 0.0F);
    // 30 frames are 0.5 s: half of the 60 unit move gives x = 30, and the 0.5 s schedule is due by
    // the same frame.
    frames(30);
    EXPECT_NEAR(n->position().x, 30.0F, 1e-3F);
    EXPECT_TRUE(fired);
}

TEST_F(LifeTest, LeavingTheSceneDropsActionsSchedulesAndListeners) {
    auto n = Node::create();
    scene->addChild(n);
    // An action that never ends by itself: a count of 0 after the removal can only come from the
    // removal.
    n->runAction(RepeatForever::create(RotateBy::create(1.0F, 90.0F)));
    bool fired = false;
    n->scheduleOnce([&] { fired = true; }, 0.1F);
    auto listener = TouchListener::create();
    Director::instance().events().addListener(listener, n.get());
    EXPECT_EQ(Director::instance().events().listenerCount(), 1U);
    // The counts below are read with no frame in between, so the dropping has to happen inside
    // this call and not at the end of a frame.
    n->removeFromParent();
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_EQ(Director::instance().events().listenerCount(), 0U);
    frames(30);
    EXPECT_FALSE(fired);
    EXPECT_EQ(n->rotation(), 0.0F);
    scene->addChild(n);  // coming back does not bring them back
    // Half a second is well past the 0.1 s delay and would turn a surviving rotation by 45
    // degrees.
    frames(30);
    EXPECT_FALSE(fired);
    EXPECT_EQ(n->rotation(), 0.0F);
}

TEST_F(LifeTest, ASceneReplacedFromACallbackSwapsAtTheEndOfThatFrame) {
    auto next = Scene::create();
    auto n = Node::create();
    scene->addChild(n);
    auto other = Node::create();
    scene->addChild(other);
    // Filled in right after the request, inside the callback, to show that asking for a change
    // does not itself change the running scene.
    Scene* seenInCallback = nullptr;
    n->runAction(Sequence::create({DelayTime::create(0.5F), CallFunc::create([&] {
                                       Director::instance().replaceScene(next);
                                       seenInCallback = Director::instance().runningScene();
                                   })}));
    int otherSteps = 0;
    // A delay of one frame followed by a count, repeated, adds one step per frame. That makes
    // otherSteps a frame counter for the old scene.
    other->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0F / 60.0F), CallFunc::create([&] { ++otherSteps; })})));
    // The 0.5 s delay runs out in the 30th frame, so the request falls in the last frame stepped
    // here and the swap has happened by the time this returns.
    frames(30);
    EXPECT_EQ(seenInCallback, scene.get());  // not swapped in the middle of the action loop
    EXPECT_EQ(Director::instance().runningScene(), next.get());
    EXPECT_EQ(otherSteps, 30);  // the action after the request still ran in that frame
    EXPECT_FALSE(n->isRunning());
    EXPECT_FALSE(other->isRunning());
    EXPECT_TRUE(next->isRunning());
    // The count stays at 30 over these frames because the old scene's actions ended with its exit.
    frames(5);
    EXPECT_EQ(otherSteps, 30);
}

TEST_F(LifeTest, TheOldSceneIsReleasedOnceTheNewOneHasOpened) {
    std::vector<std::string> journal;
    auto leaving = makeRef<JournalNode>(journal, "leaving");
    scene->addChild(leaving);
    journal.clear();  // entered with the running screen
    auto next = Scene::create();
    // A raw pointer, so that looking at the old scene does not add to the count being measured.
    // The fixture's own reference keeps it valid to the end of the test.
    Scene* old = scene.get();
    const int before = old->referenceCount();
    Director::instance().replaceScene(next);
    frames(1);
    // The swap frame exits the old screen at once but leaves its teardown until the new one's opening is over.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit leaving"}));
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(old->referenceCount(), before);
    // The swap frame counts as the first, so this brings the total to kTeardownAfterFrames, the
    // last frame in which the old scene is held. The single frame after it lets go.
    frames(static_cast<int>(Director::kTeardownAfterFrames) - 1);
    EXPECT_EQ(old->referenceCount(), before) << "still held in the new screen's last opening frame";
    frames(1);
    EXPECT_EQ(old->referenceCount(), before - 1);  // only the fixture's reference is left
    EXPECT_EQ(journal, (std::vector<std::string>{"exit leaving"})) << "exited once";
}

TEST_F(LifeTest, ASecondChangeInsideTheFirstOnesOpeningReleasesTheScreenBeforeAtOnce) {
    Scene* first = scene.get();
    const int firstHeld = first->referenceCount();
    auto second = Scene::create();
    Director::instance().replaceScene(second);
    // The first of these frames does the swap and the second lies inside the opening, so the first
    // scene is still waiting for its teardown when the next change is asked for.
    frames(2);
    const int secondHeld = second->referenceCount();
    // No handle is kept here, so the director's own reference has to carry the third scene to the
    // swap.
    Director::instance().replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(first->referenceCount(), firstHeld - 1) << "the first screen goes at the second change";
    EXPECT_EQ(second->referenceCount(), secondHeld) << "the second waits out the third one's opening";
    // With the swap frame before it this makes kTeardownAfterFrames + 1 frames, the point at which
    // a waiting scene is let go.
    frames(static_cast<int>(Director::kTeardownAfterFrames));
    EXPECT_EQ(second->referenceCount(), secondHeld - 1);
}

TEST_F(LifeTest, ANodeCanRemoveItselfInsideItsOwnActionCallback) {
    auto n = Node::create();
    Node* raw = n.get();
    scene->addChild(n);
    raw->setPosition(0.0F, 0.0F);
    // The callback captures the raw pointer on purpose: a counted one would itself keep the node
    // alive and hide whether the engine does so. The move after it stands for the rest of a
    // sequence whose node has just left.
    raw->runAction(Sequence::create({DelayTime::create(0.1F), CallFunc::create([raw] { raw->removeFromParent(); }),
                                     MoveBy::create(1.0F, {10.0F, 0.0F})}));
    n.reset();  // the scene owns it now; the running action keeps it alive through its callback
    frames(6);
    EXPECT_TRUE(scene->children().empty());
    // Nothing is checked after these frames; they give any leftover step for the removed node a
    // chance to run and fail.
    frames(10);
}

TEST_F(LifeTest, AChildCanRemoveItsParentFromItsOwnSchedule) {
    auto n = Node::create();
    Node* raw = n.get();
    scene->addChild(n);
    auto child = Node::create();
    Node* rawChild = child.get();
    raw->addChild(child);
    bool after = false;
    rawChild->scheduleOnce(
        [raw, rawChild, &after] {
            // This takes out the parent, and with it the child whose schedule is running at this
            // moment.
            raw->removeFromParent();
            after = !rawChild->isRunning();  // the child is still there to ask
        },
        0.05F);
    // With both handles gone the scene holds the parent and the parent holds the child, so after
    // the removal only the engine can keep the child alive until its callback returns.
    n.reset();
    child.reset();
    frames(5);
    EXPECT_TRUE(after);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(LifeTest, ANodeRemovedFromItsOwnScheduledCallbackIsNotTouchedAgain) {
    auto n = Node::create();
    Node* raw = n.get();
    scene->addChild(n);
    int calls = 0;
    raw->scheduleOnce(
        [raw, &calls] {
            ++calls;
            raw->removeFromParent();
        },
        0.1F);
    // Due at the same time as the first one and made after it, so it is next in line when the
    // first removes the node. Neither has a key, so the second does not replace the first.
    raw->scheduleOnce([&calls] { ++calls; }, 0.1F);
    n.reset();
    frames(20);
    EXPECT_EQ(calls, 1);  // the second one went with the node
}

TEST_F(LifeTest, EnterAndExitReachTheWholeSubtreeParentFirst) {
    std::vector<std::string> journal;
    auto next = Scene::create();
    auto parent = makeRef<JournalNode>(journal, "parent");
    auto child = makeRef<JournalNode>(journal, "child");
    parent->addChild(child);
    next->addChild(parent);
    // Building a tree outside the running scene enters nothing; the calls come with the swap.
    EXPECT_TRUE(journal.empty());
    Director::instance().replaceScene(next);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter parent", "enter child"}));
    // The exit calls are journaled during this call, without waiting for a frame.
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter parent", "enter child", "exit parent", "exit child"}));
}

TEST_F(LifeTest, SchedulesRunBeforeActionsInTheOrderTheyWereMade) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> order;
    // The actions are asked for before the schedules, and b's work before a's although a was added
    // first. Neither the order of the calls nor that of the children would therefore give the
    // expected list.
    b->runAction(CallFunc::create([&] { order.emplace_back("action b"); }));
    a->runAction(CallFunc::create([&] { order.emplace_back("action a"); }));
    b->scheduleOnce([&] { order.emplace_back("schedule b"); }, 0.0F);
    a->scheduleOnce([&] { order.emplace_back("schedule a"); }, 0.0F);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"schedule b", "schedule a", "action b", "action a"}));
}

TEST_F(LifeTest, ScheduleWithTheSameKeyReplacesTheEarlierOne) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<int> fired;
    n->scheduleOnce([&] { fired.push_back(1); }, 0.1F, "step");
    n->scheduleOnce([&] { fired.push_back(2); }, 0.2F, "step");
    // Without a key this one does not replace the "step" schedule, nor is it replaced by it.
    n->scheduleOnce([&] { fired.push_back(3); }, 0.1F);
    // Six frames are 0.1 s, when the replaced first schedule would have fired beside this one; the
    // replacement counts its own 0.2 s and comes six frames later.
    frames(6);
    EXPECT_EQ(fired, (std::vector<int>{3}));
    frames(6);
    EXPECT_EQ(fired, (std::vector<int>{3, 2}));
}

TEST_F(LifeTest, OneSecondScheduleFiresOnFrameSixty) {
    auto n = Node::create();
    scene->addChild(n);
    std::uint64_t firedOn = 0;
    // Reading the count inside the callback pins the exact frame: 60 steps of 1/60 s must reach 1
    // s without rounding pushing it to frame 61, and the count already includes the frame being
    // run.
    n->scheduleOnce([&] { firedOn = Director::instance().frameCount(); }, 1.0F);
    frames(70);
    EXPECT_EQ(firedOn, 60U);
}

TEST_F(LifeTest, PausedDirectorMovesNothingAndFiresNothing) {
    auto n = Node::create();
    scene->addChild(n);
    n->setPosition(0.0F, 0.0F);
    n->runAction(MoveBy::create(1.0F, {60.0F, 0.0F}));
    bool fired = false;
    n->scheduleOnce([&] { fired = true; }, 0.05F);
    Director::instance().pause();
    frames(30);
    EXPECT_EQ(n->position().x, 0.0F);
    EXPECT_FALSE(fired);
    EXPECT_EQ(Director::instance().time(), 0.0);
    Director::instance().resume();
    // Three frames are 0.05 s, enough for the schedule and for 60 * 0.05 = 3 units of the move.
    // The 30 paused frames are not made up for, or x would be near 33.
    frames(3);
    EXPECT_TRUE(fired);
    EXPECT_NEAR(n->position().x, 3.0F, 1e-3F);
}

TEST_F(LifeTest, UpdateRunsEveryFrameWhileTheNodeRuns) {
    /// Counts its update calls.
    class Ticker : public Node {
    public:
        void update(float dt) override {
            ++ticks;
            last = dt;
        }
        int ticks = 0;
        float last = 0.0F;
    };
    auto t = makeRef<Ticker>();
    // Asked for before the node is in any scene: the request is kept, but no update comes until
    // the node enters.
    t->scheduleUpdate();
    frames(3);
    EXPECT_EQ(t->ticks, 0);
    scene->addChild(t);
    frames(3);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_FLOAT_EQ(t->last, 1.0F / 60.0F);
    t->removeFromParent();
    frames(3);
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(LifeTest, ResetLeavesACleanWorld) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(RepeatForever::create(RotateBy::create(1.0F, 90.0F)));
    n->scheduleOnce([] {}, 5.0F);
    Director::instance().events().addListener(TouchListener::create(), n.get());
    frames(10);
    // The world is reset with one of each kind of work pending: an endless action, a schedule
    // seconds away and a listener. The local handle keeps the node alive so that it can still be
    // asked afterwards.
    Director::reset();
    EXPECT_EQ(Director::instance().runningScene(), nullptr);
    EXPECT_EQ(Director::instance().time(), 0.0);
    EXPECT_EQ(Director::instance().frameCount(), 0U);
    EXPECT_EQ(Director::instance().events().listenerCount(), 0U);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_FALSE(n->isRunning());
    EXPECT_EQ(Director::instance().view(), nullptr);
}

}  // namespace
}  // namespace enginetest
