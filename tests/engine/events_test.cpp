// Touch, key and scroll dispatch: the node drawn last is asked first, began claims, claimers alone get the rest
// of the touch, swallowing stops lower listeners, the first scroll listener that takes a scroll ends it, and
// changes during delivery wait for the next event.

#include "engine/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Handlers write into one shared journal, and the tests compare it whole, so a missing call, an
// extra one or a wrong order all fail.
class EventsTest : public EngineTest {
protected:
    /// A listener on `owner` that writes "<name> <phase>" into the journal and claims when asked to.
    Ref<TouchListener> listen(Node* owner, const std::string& name, bool claims, bool swallows = false) {
        auto l = TouchListener::create();
        l->swallowTouches = swallows;
        // The return value of began is the claim: the later phases reach this listener only if it
        // is true. The name is captured by copy because the handlers outlive this call.
        l->onBegan = [this, name, claims](const Touch&) {
            journal.push_back(name + " began");
            return claims;
        };
        l->onMoved = [this, name](const Touch&) { journal.push_back(name + " moved"); };
        l->onEnded = [this, name](const Touch&) { journal.push_back(name + " ended"); };
        l->onCancelled = [this, name](const Touch&) { journal.push_back(name + " cancelled"); };
        // The owner decides when the listener is asked, through its place in the drawing order,
        // and whether it is asked at all, since it must be in the running scene.
        Director::instance().events().addListener(l, owner);
        return l;
    }
    Ref<Node> child(Node* parent, int z) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // One phase per frame. The move goes to the same point and is still delivered, which is why
    // claimers write a "moved" entry.
    void tapAt(Vec2 p) {
        host.touchDown(p);
        host.stepFrame();
        host.touchMove(p);
        host.stepFrame();
        host.touchUp(p);
        host.stepFrame();
    }
    std::vector<std::string> journal;
};

// The drawing order is scene, back, top, under, front, and the journal must be its exact reverse.
// The listeners are added in a different order, so the order of adding cannot give this result.
// Nobody claims, so the began travels all the way down.
TEST_F(EventsTest, TheNodeDrawnLastIsAskedFirst) {
    auto back = child(scene.get(), 0);
    auto front = child(scene.get(), 5);
    auto under = child(front.get(), -1);  // drawn before its parent, after `back`
    auto top = child(back.get(), 0);      // drawn right after `back`, before `front`
    listen(back.get(), "back", false);
    listen(front.get(), "front", false);
    listen(under.get(), "under", false);
    listen(top.get(), "top", false);
    listen(scene.get(), "scene", false);
    host.touchDown({10, 10});
    host.stepFrame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"front began", "under began", "top began", "back began", "scene began"}));
}

// The upper node declines, so the touch passes on to b, and a hears nothing after its began.
TEST_F(EventsTest, OnlyClaimersGetMovesAndTheEnd) {
    auto a = child(scene.get(), 2);
    auto b = child(scene.get(), 1);
    listen(a.get(), "a", false);
    listen(b.get(), "b", true);
    tapAt({5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"a began", "b began", "b moved", "b ended"}));
}

// The screen would claim too, but the popup takes the touch first; without a began the screen gets
// no move or end either.
TEST_F(EventsTest, ASwallowingClaimerStopsTheListenersBelow) {
    auto popup = child(scene.get(), 50);
    auto screen = child(scene.get(), 0);
    listen(popup.get(), "popup", true, true);
    listen(screen.get(), "screen", true);
    tapAt({5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"popup began", "popup moved", "popup ended"}));
}

// Swallowing counts only together with a claim. The popup returns false, so its flag has no effect
// here.
TEST_F(EventsTest, ANonClaimingSwallowerDoesNotStopTheTouch) {
    auto popup = child(scene.get(), 50);
    auto screen = child(scene.get(), 0);
    listen(popup.get(), "popup", false, true);
    listen(screen.get(), "screen", true);
    tapAt({5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"popup began", "screen began", "screen moved", "screen ended"}));
}

// Each phase goes to both claimers, upper first, before the next phase starts.
TEST_F(EventsTest, ClaimingWithoutSwallowingLetsLowerListenersClaimToo) {
    auto a = child(scene.get(), 2);
    auto b = child(scene.get(), 1);
    listen(a.get(), "a", true);
    listen(b.get(), "b", true);
    tapAt({5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"a began", "b began", "a moved", "b moved", "a ended", "b ended"}));
}

// Both events wait for the same frame and are delivered in order. The claimer gets the cancel in
// place of an ended, not in addition to it.
TEST_F(EventsTest, ACancelledTouchGoesToTheCancelHandler) {
    auto a = child(scene.get(), 0);
    listen(a.get(), "a", true);
    host.touchDown({1, 1});
    host.touchCancel({1, 1});
    host.stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a began", "a cancelled"}));
}

// Both skipped listeners would claim, so if either were asked it would show in the journal. The
// last one shares its owner with the disabled one: disabling affects the listener, not the node.
TEST_F(EventsTest, ListenersOfNodesOutsideTheRunningSceneAndDisabledOnesAreSkipped) {
    auto elsewhere = Scene::create();
    auto off = child(elsewhere.get(), 0);
    auto a = child(scene.get(), 0);
    listen(off.get(), "off", true);
    auto disabled = listen(a.get(), "disabled", true);
    disabled->setEnabled(false);
    listen(a.get(), "a", false);
    tapAt({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"a began"}));
}

// Three events are delivered in one frame. During the first began the late listener is added on a
// lower node, which would be asked next if additions took effect at once. It is first heard at the
// second touch down.
TEST_F(EventsTest, AListenerAddedDuringDeliveryStartsWithTheNextEvent) {
    auto a = child(scene.get(), 1);
    auto b = child(scene.get(), 0);
    auto first = TouchListener::create();
    first->onBegan = [&](const Touch&) {
        journal.emplace_back("first began");
        // Adds the late listener only once, at the first began; the second would otherwise add
        // another.
        if (journal.size() == 1) {
            listen(b.get(), "late", false);
        }
        return false;
    };
    Director::instance().events().addListener(first, a.get());
    host.touchDown({1, 1});
    host.touchUp({1, 1});
    host.touchDown({1, 1});
    host.stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first began", "first began", "late began"}));
}

// The lower listener answers true to the began it still hears, but the removal outlasts that
// claim, so the move and end of the same tap do not reach it.
TEST_F(EventsTest, AListenerRemovedDuringDeliveryGoesAfterThatEvent) {
    auto a = child(scene.get(), 1);
    auto b = child(scene.get(), 0);
    auto lower = listen(b.get(), "lower", true);
    auto upper = TouchListener::create();
    upper->onBegan = [&](const Touch&) {
        journal.emplace_back("upper began");
        Director::instance().events().removeListener(lower.get());
        return false;
    };
    Director::instance().events().addListener(upper, a.get());
    tapAt({1, 1});
    // Removed while the began was being delivered: it still hears that began, but nothing after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"upper began", "lower began"}));
}

// Unlike a listener removed by hand, one whose owner has left the scene is skipped even for the
// event being delivered.
TEST_F(EventsTest, AnOwnerRemovedByAnUpperListenerIsNotAskedAnyMore) {
    auto a = child(scene.get(), 1);
    auto b = child(scene.get(), 0);
    listen(b.get(), "lower", true);
    auto upper = TouchListener::create();
    upper->onBegan = [&](const Touch&) {
        journal.emplace_back("upper began");
        b->removeFromParent();
        // Drops the test's own reference too, so the test does not keep the node alive while the
        // delivery goes on.
        b.reset();
        return false;
    };
    Director::instance().events().addListener(upper, a.get());
    tapAt({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"upper began"}));
}

TEST_F(EventsTest, AClaimerCanRemoveItsOwnerInsideItsCallback) {
    auto a = child(scene.get(), 0);
    Node* raw = a.get();
    auto l = TouchListener::create();
    l->onBegan = [](const Touch&) { return true; };
    // The raw pointer is read after the node has left its parent, so the node must stay alive
    // until this callback returns.
    l->onEnded = [raw, this](const Touch&) {
        raw->removeFromParent();
        journal.emplace_back(raw->isRunning() ? "still running" : "gone");
    };
    Director::instance().events().addListener(l, raw);
    // From here the test holds no reference, and the scene's is the one that goes inside the
    // callback.
    a.reset();
    tapAt({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"gone"}));
    // The test still holds the listener itself, so a count of zero means the dispatcher let go of
    // it along with its owner.
    EXPECT_EQ(Director::instance().events().listenerCount(), 0U);
}

// Key handlers return nothing, so a key cannot be claimed or stopped. The order is still top
// first: b with z 1 comes before a.
TEST_F(EventsTest, KeyReleasesReachEveryKeyListener) {
    auto a = child(scene.get(), 0);
    auto b = child(scene.get(), 1);
    for (auto [node, name] : {std::pair{a.get(), "a"}, std::pair{b.get(), "b"}}) {
        auto k = KeyListener::create();
        k->onReleased = [this, name = std::string(name)](KeyCode code) {
            journal.push_back(name + (code == KeyCode::Back ? " back" : " other"));
        };
        Director::instance().events().addListener(k, node);
    }
    host.backKey();
    host.stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"b back", "a back"}));
}

// The top listener declines, the middle one takes the scroll, and the bottom one is never asked
// although it would take it too.
TEST_F(EventsTest, AScrollGoesFromTheTopToTheFirstListenerThatTakesIt) {
    auto bottom = child(scene.get(), 0);
    auto middle = child(scene.get(), 1);
    auto top = child(scene.get(), 2);
    std::vector<Vec2> amounts;
    // Hides the fixture's helper of the same name; this one makes scroll listeners and also keeps
    // the amounts.
    const auto listen = [&](Node* owner, const std::string& name, bool takes) {
        auto l = ScrollListener::create();
        l->onScrolled = [&, name, takes](Vec2 amount) {
            journal.push_back(name);
            amounts.push_back(amount);
            return takes;
        };
        Director::instance().events().addListener(l, owner);
    };
    listen(bottom.get(), "bottom", true);
    listen(middle.get(), "middle", true);
    listen(top.get(), "top", false);
    // A 1024 x 768 window on the 1024 x 768 design: pixels are design units, y down as given.
    host.scrollPixels(3.0F, -40.0F);
    host.stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"top", "middle"}));
    EXPECT_EQ(amounts.back(), (Vec2{3.0F, -40.0F}));
    // This scroll is given in design units directly, not as window pixels. The journal is not
    // cleared, so the second round adds to the first.
    Director::instance().view()->scrollDesign({128.0F, 0.0F});
    host.stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"top", "middle", "top", "middle"}));
    EXPECT_EQ(amounts.back(), (Vec2{128.0F, 0.0F}));
}

TEST_F(EventsTest, TouchesCarryDesignPointsAndTheirHistory) {
    auto a = child(scene.get(), 0);
    std::vector<Touch> seen;
    auto l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        // A copy is kept, so the points can be compared after the frame.
        seen.push_back(t);
        // Without this claim the move would not be delivered, and only one touch would be seen.
        return true;
    };
    l->onMoved = [&](const Touch& t) { seen.push_back(t); };
    Director::instance().events().addListener(l, a.get());
    host.touchDown({100, 200});
    host.touchMove({110, 190});
    host.stepFrame();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[1].location, (Vec2{110, 190}));
    EXPECT_EQ(seen[1].previousLocation, (Vec2{100, 200}));
    EXPECT_EQ(seen[1].startLocation, (Vec2{100, 200}));
}

// The touch only waits in a queue until a frame runs, so the journal is empty before the step. The
// zero delay makes the scheduled call due in that same frame, which lets the journal show that
// input comes first.
TEST_F(EventsTest, InputIsDeliveredAtTheStartOfTheNextFrameBeforeActions) {
    auto a = child(scene.get(), 0);
    listen(a.get(), "a", false);
    a->scheduleOnce([this] { journal.emplace_back("schedule"); }, 0.0F);
    host.touchDown({1, 1});
    EXPECT_TRUE(journal.empty());
    host.stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a began", "schedule"}));
}

}  // namespace
}  // namespace enginetest
