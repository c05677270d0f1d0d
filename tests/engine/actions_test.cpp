// Actions on the virtual clock (frames of 1/60 s): end states, curve points, truncated fades, and the exact
// frame on which timed actions finish.

#include "engine/actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Starts actions on a node in a running scene, steps the headless host a counted number of frames
// and reads the node back. A frame is 1/60 s, so a duration times 60 gives the frame an action
// must end on, and the counts passed to frames() are chosen around those boundaries. The
// table-driven suite checks only final states, mostly by exact equality; the single tests check
// values on the way, the frame of each callback and how long nodes and actions live. Values in
// mid-curve are compared with a small tolerance.
class ActionsTest : public EngineTest {
protected:
    // The scene keeps one reference and the caller gets another, which the lifetime test at the
    // end counts on. The fixture's scene is already running, so actions on the node advance with
    // the next frames() call.
    Ref<Node> node() {
        auto n = Node::create();
        n->setContentSize({10.0F, 10.0F});
        scene->addChild(n);
        return n;
    }
};

/// One action and the state it must leave behind.
struct EndStateCase {
    // Also becomes part of the GoogleTest test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    std::string name;
    // A factory instead of a finished action: the table is built while tests are registered,
    // before any fixture exists, and each test makes its action once its node is set up.
    std::function<Ref<Action>()> make;
    std::function<void(Node&)> check;
};

/// Names the case in test output.
void PrintTo(const EndStateCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring a second ::testing::Test
// base next to the one inherited through ActionsTest.
class ActionEndStateTest : public ActionsTest, public ::testing::WithParamInterface<EndStateCase> {};

TEST_P(ActionEndStateTest, LandsExactlyOnItsEndStateAndStops) {
    auto n = node();
    // The start values differ from the targets, so a case cannot pass by doing nothing, except
    // Delay, which must leave the position alone. The relative cases build on them: MoveBy expects
    // 10 + 5 and 20 - 5.
    n->setPosition(10.0F, 20.0F);
    n->setScale(1.0F);
    // From 350, RotateTo 10 travels 20 degrees forward towards 370 but must report 10 at the end.
    // RotateBy -720 must report -370, so its result is not wrapped into one turn.
    n->setRotation(350.0F);
    n->setOpacity(100);
    n->setColor({200, 100, 0});
    n->runAction(GetParam().make());
    // One frame more than a 1 s action needs. A longer case would still be running here and fail
    // the count below.
    frames(61);  // every case lasts 1 s or less
    GetParam().check(*n);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

// The last argument turns each case's name into the test suffix instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Each, ActionEndStateTest,
    ::testing::Values(
        EndStateCase{"MoveTo",
                     [] {
                         // Neither number is exact in binary, so the equality check wants the
                         // target itself at the end, not a start plus delta that may be off by a
                         // rounding step.
                         return MoveTo::create(1.0F, {0.3F, -7.1F});
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{0.3F, -7.1F}));
                     }},
        EndStateCase{"MoveBy",
                     [] {
                         return MoveBy::create(0.5F, {5.0F, -5.0F});
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{15.0F, 15.0F}));
                     }},
        EndStateCase{"JumpTo",
                     [] {
                         // Start and target share y = 20, so any hop height left over at the end
                         // would show up in y.
                         return JumpTo::create(1.0F, {100.0F, 20.0F}, 50.0F, 3);
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{100.0F, 20.0F}));
                     }},
        EndStateCase{"ScaleToUniform", [] { return ScaleTo::create(0.2F, 0.9F); },
                     [](Node& n) {
                         EXPECT_EQ(n.scaleX(), 0.9F);
                         EXPECT_EQ(n.scaleY(), 0.9F);
                     }},
        EndStateCase{"ScaleToPerAxis", [] { return ScaleTo::create(0.2F, 2.0F, 0.5F); },
                     [](Node& n) {
                         EXPECT_EQ(n.scaleX(), 2.0F);
                         EXPECT_EQ(n.scaleY(), 0.5F);
                     }},
        EndStateCase{"RotateTo", [] { return RotateTo::create(0.5F, 10.0F); },
                     [](Node& n) { EXPECT_EQ(n.rotation(), 10.0F); }},
        EndStateCase{"RotateBy", [] { return RotateBy::create(0.5F, -720.0F); },
                     [](Node& n) { EXPECT_EQ(n.rotation(), 350.0F - 720.0F); }},
        EndStateCase{"FadeIn", [] { return FadeIn::create(0.3F); }, [](Node& n) { EXPECT_EQ(n.opacity(), 255); }},
        EndStateCase{"FadeOut", [] { return FadeOut::create(0.3F); }, [](Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        EndStateCase{"FadeTo", [] { return FadeTo::create(0.3F, 180); }, [](Node& n) { EXPECT_EQ(n.opacity(), 180); }},
        EndStateCase{"TintTo",
                     [] {
                         return TintTo::create(0.3F, {0, 50, 255});
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.color(), (Rgb{0, 50, 255}));
                     }},
        EndStateCase{"Place",
                     [] {
                         return Place::create({100000.0F, 100000.0F});
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{100000.0F, 100000.0F}));
                     }},
        EndStateCase{"Delay", [] { return DelayTime::create(1.0F); },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{10.0F, 20.0F}));
                     }},
        EndStateCase{"Sequence",
                     [] {
                         return Sequence::create({MoveTo::create(0.25F, {1, 2}), ScaleTo::create(0.25F, 3.0F)});
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{1, 2}));
                         EXPECT_EQ(n.scaleX(), 3.0F);
                     }},
        EndStateCase{"Spawn",
                     [] {
                         // The fade ends after 15 frames and the move after 30, so the opacity has
                         // to hold at 7 while the longer part goes on.
                         return Spawn::create({MoveTo::create(0.5F, {1, 2}), FadeTo::create(0.25F, 7)});
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{1, 2}));
                         EXPECT_EQ(n.opacity(), 7);
                     }},
        EndStateCase{"Repeat",
                     [] {
                         // Each round starts where the previous one stopped: x goes 10, 11, 12,
                         // 13.
                         return Repeat::create(MoveBy::create(0.1F, {1.0F, 0.0F}), 3);
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{13.0F, 20.0F}));
                     }},
        EndStateCase{"EaseElasticOut",
                     [] {
                         // At t = 1 the elastic formula itself gives 1 + 2^-10 * 0.5, about
                         // 1.0005, which would put x near 40.015. Landing on 40 needs the end to
                         // be set exactly.
                         return EaseElasticOut::create(MoveTo::create(0.5F, {40, 50}), 0.3F);
                     },
                     [](Node& n) {
                         EXPECT_EQ(n.position(), (Vec2{40, 50}));
                     }},
        EndStateCase{"EaseOut", [] { return EaseOut::create(ScaleTo::create(0.5F, 0.25F), 2.0F); },
                     [](Node& n) { EXPECT_EQ(n.scaleX(), 0.25F); }}),
    [](const ::testing::TestParamInfo<EndStateCase>& p) { return p.param.name; });

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutOfItsParent) {
    auto n = node();
    n->runAction(RemoveSelf::create());
    // Starting the action changes nothing yet; even an instant action waits for the next frame
    // here.
    EXPECT_EQ(n->parent(), scene.get());
    frames(1);
    // The local reference keeps the node alive after its parent lets go, so it can still be asked.
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_FALSE(n->isRunning());
}

TEST_F(ActionsTest, FadeFrom254To255StaysAt254UntilItCompletes) {
    auto n = node();
    n->setOpacity(254);
    n->runAction(FadeIn::create(0.5F));
    // At frame 29 the value is 254 + 29/30, about 254.97, which truncates to 254. Only the
    // completed fade shows 255.
    for (int frame = 1; frame < 30; ++frame) {
        frames(1);
        ASSERT_EQ(n->opacity(), 254) << "frame " << frame;
    }
    frames(1);
    EXPECT_EQ(n->opacity(), 255);
}

TEST_F(ActionsTest, FadeStepsTruncateInsteadOfRounding) {
    auto n = node();
    n->setOpacity(0);
    n->runAction(FadeTo::create(1.0F, 255));
    frames(1);  // 1/60 of the way: 4.25 -> 4
    EXPECT_EQ(n->opacity(), 4);
    frames(1);  // 8.5 -> 8, a rounding engine would show 9
    EXPECT_EQ(n->opacity(), 8);
}

TEST_F(ActionsTest, TintChannelsTruncate) {
    auto n = node();
    n->setColor({0, 255, 100});
    n->runAction(TintTo::create(1.0F, {255, 0, 101}));
    frames(2);  // 2/60: 8.5 -> 8, 246.5 -> 246, 100.03 -> 100
    // The interpolated value is truncated, not the change: 255 minus a truncated 8 would give 247
    // in the green channel.
    EXPECT_EQ(n->color(), (Rgb{8, 246, 100}));
}

TEST_F(ActionsTest, OneSecondDelayFiresOnFrameSixty) {
    auto n = node();
    // Zero means not fired yet, as the first stepped frame counts as 1.
    int firedOn = 0;
    n->runAction(Sequence::create({DelayTime::create(1.0F), CallFunc::create([&] {
                                       firedOn = static_cast<int>(Director::instance().frameCount());
                                   })}));
    frames(59);
    EXPECT_EQ(firedOn, 0);
    frames(1);
    EXPECT_EQ(firedOn, 60);
}

TEST_F(ActionsTest, ShortFadeEndsOnFrameEighteen) {
    auto n = node();
    n->setOpacity(254);
    // 0.3F is slightly more than 0.3 when widened to double, yet the fade has to end on frame 18
    // and not spill into frame 19.
    n->runAction(FadeIn::create(0.3F));
    frames(17);
    EXPECT_EQ(n->opacity(), 254);
    frames(1);
    EXPECT_EQ(n->opacity(), 255);
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeSoChainsEndExactly) {
    auto n = node();
    n->setPosition(0.0F, 0.0F);
    double endedAt = -1.0;
    // 1.0 + 3.6 s is 276 frames. The move has to start at exactly 1 s, or its position and the end
    // time below would drift.
    n->runAction(Sequence::create({DelayTime::create(1.0F), MoveTo::create(3.6F, {360.0F, 0.0F}),
                                   CallFunc::create([&] { endedAt = Director::instance().time(); })}));
    frames(59);
    EXPECT_EQ(n->position().x, 0.0F);
    frames(7);  // 0.1 s into the 3.6 s move: 10 units
    EXPECT_NEAR(n->position().x, 10.0F, 1e-3F);
    // Brings the total to 275 frames, one short of the end, where the callback must still be
    // silent and endedAt negative.
    frames(275 - 66);
    EXPECT_LT(endedAt, 0.0);
    frames(1);
    EXPECT_NEAR(endedAt, 4.6, 1e-9);
    EXPECT_EQ(n->position().x, 360.0F);
}

TEST_F(ActionsTest, CallbacksInASequenceFireInTheStepWhereTimeReachesThem) {
    auto n = node();
    std::vector<std::uint64_t> fired;
    auto mark = [&] { fired.push_back(Director::instance().frameCount()); };
    n->runAction(Sequence::create({CallFunc::create(mark), DelayTime::create(0.1F), CallFunc::create(mark),
                                   CallFunc::create(mark), DelayTime::create(0.2F), CallFunc::create(mark)}));
    frames(30);
    // The leading call fires in the first frame, both calls after the 0.1 s delay fire together in
    // frame 6, and the last follows at 0.3 s, frame 18.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{1, 6, 6, 18}));
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest) {
    auto n = node();
    n->setPosition(0.0F, 0.0F);
    n->setOpacity(0);
    bool done = false;
    n->runAction(Sequence::create({Spawn::create({MoveTo::create(1.0F, {60.0F, 0.0F}), FadeTo::create(0.5F, 255)}),
                                   CallFunc::create([&] { done = true; })}));
    // A quarter of the move, 60 * 0.25 = 15, and half of the shorter fade.
    frames(15);
    EXPECT_NEAR(n->position().x, 15.0F, 1e-3F);
    EXPECT_EQ(n->opacity(), 127);  // 255 * 0.5 = 127.5 truncated
    frames(15);
    EXPECT_EQ(n->opacity(), 255);
    EXPECT_FALSE(done);
    // Frame 59: the fade ended at frame 30, but the sequence waits for the move before it calls
    // back.
    frames(29);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->position().x, 60.0F);
}

TEST_F(ActionsTest, SequencePartsCaptureTheirStartWhenTheyBegin) {
    auto n = node();
    // The node starts at scale 1. Had the second part taken its start when it was created, it
    // would go from 1 to 1 and the half-way check would not see 0.95.
    n->runAction(Sequence::create({ScaleTo::create(0.2F, 0.9F), ScaleTo::create(0.2F, 1.0F)}));
    frames(12);
    EXPECT_EQ(n->scaleX(), 0.9F);
    frames(6);  // half way back from 0.9 to 1.0
    EXPECT_NEAR(n->scaleX(), 0.95F, 1e-4F);
    frames(6);
    EXPECT_EQ(n->scaleX(), 1.0F);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingWithExactPeriods) {
    auto n = node();
    int laps = 0;
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.5F), CallFunc::create([&] { ++laps; })})));
    frames(30);
    EXPECT_EQ(laps, 1);
    // Up to frame 3000 in total. Losing even one frame per round would leave the count short of
    // 100.
    frames(30 * 99);
    EXPECT_EQ(laps, 100);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
}

TEST_F(ActionsTest, RotateToGoesTheShortWayRound) {
    auto n = node();
    n->setRotation(350.0F);
    n->runAction(RotateTo::create(1.0F, 10.0F));
    frames(30);
    EXPECT_NEAR(std::fmod(n->rotation(), 360.0F), 0.0F, 1e-3F);  // through 360, not back through 180
    // The first rotation is only half done and would keep writing the angle alongside the second
    // one.
    n->stopAllActions();
    n->setRotation(10.0F);
    n->runAction(RotateTo::create(1.0F, 350.0F));
    frames(30);
    // From 10 the short way to 350 is down to -10, so half way is 0; the long way would pass 180.
    EXPECT_NEAR(n->rotation(), 0.0F, 1e-3F);
}

TEST_F(ActionsTest, JumpToFollowsParabolicHops) {
    auto n = node();
    n->setPosition(0.0F, 0.0F);
    // The hops are added to the straight line from start to target. Two hops in 1 s take 0.5 s
    // each, so at 0.25 s the line is at (30, 15) and the first hop adds its full 40.
    n->runAction(JumpTo::create(1.0F, {120.0F, 60.0F}, 40.0F, 2));
    frames(15);  // t = 0.25: the top of the first hop
    EXPECT_NEAR(n->position().x, 30.0F, 1e-3F);
    EXPECT_NEAR(n->position().y, 15.0F + 40.0F, 1e-3F);
    frames(15);  // t = 0.5: between hops, on the line
    EXPECT_NEAR(n->position().y, 30.0F, 1e-3F);
}

TEST_F(ActionsTest, EaseOutRaisesTheTimeFractionToOneOverRate) {
    auto n = node();
    n->setPosition(0.0F, 0.0F);
    n->runAction(EaseOut::create(MoveTo::create(1.0F, {100.0F, 0.0F}), 2.0F));
    // Exponent 1/2 turns a quarter of the time into half of the distance, where an uneased move
    // would be at 25.
    frames(15);  // sqrt(0.25) = 0.5
    EXPECT_NEAR(n->position().x, 50.0F, 1e-3F);
}

TEST_F(ActionsTest, ElasticEaseOutFollowsItsCurve) {
    auto n = node();
    n->setPosition(0.0F, 0.0F);
    n->runAction(EaseElasticOut::create(MoveTo::create(1.0F, {100.0F, 0.0F}), 0.3F));
    frames(12);  // t = 0.2
    const double t = 0.2;
    // 0.075 is a quarter of the 0.3 period. At t = 0.2 this is 0.25 * sin(150 degrees) + 1 =
    // 1.125, so x is about 112.5.
    const double eased = std::pow(2.0, -10.0 * t) * std::sin((t - 0.075) * 2.0 * std::numbers::pi / 0.3) + 1.0;
    EXPECT_NEAR(n->position().x, 100.0 * eased, 1e-2);
    EXPECT_GT(n->position().x, 100.0F);  // it overshoots here
}

TEST_F(ActionsTest, AnimateSwapsPicturesAndCanRestoreTheFirst) {
    auto sprite = Sprite::create("frame0.png");
    scene->addChild(sprite);
    Animation anim;
    anim.frames = {"frame1.png", "frame2.png", "frame3.png"};
    anim.delayPerFrame = 0.1F;
    anim.restoreOriginalFrame = true;
    sprite->runAction(Animate::create(anim));
    // Each picture lasts 6 frames. Looking at frames 1, 7, 13 and 19 stays one frame past each
    // switch, the last one just after the end at frame 18.
    frames(1);
    EXPECT_EQ(sprite->fileName(), "frame1.png");
    frames(6);
    EXPECT_EQ(sprite->fileName(), "frame2.png");
    frames(6);
    EXPECT_EQ(sprite->fileName(), "frame3.png");
    frames(6);
    EXPECT_EQ(sprite->fileName(), "frame0.png");
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    auto n = node();
    // The returned pointer is borrowed, not owned, and serves only for the comparison before the
    // action is stopped.
    Action* a = n->runAction(MoveBy::create(1.0F, {1, 0}));
    a->setTag(7);
    n->runAction(FadeOut::create(1.0F));
    EXPECT_EQ(n->numberOfRunningActions(), 2);
    EXPECT_EQ(n->actionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->actionByTag(7), nullptr);
    // The untagged fade must survive the stop by tag.
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, AnActionStartedDuringAFrameFirstMovesInTheNextFrame) {
    auto n = node();
    n->setPosition(0.0F, 0.0F);
    // The inner action is added while this node's actions are being stepped, so it must not
    // receive the time of the current frame: x is 0 after frame 1 and 60/60 = 1 after frame 2.
    n->runAction(CallFunc::create([&] { n->runAction(MoveBy::create(1.0F, {60.0F, 0.0F})); }));
    frames(1);
    EXPECT_EQ(n->position().x, 0.0F);
    frames(1);
    EXPECT_NEAR(n->position().x, 1.0F, 1e-4F);
}

TEST_F(ActionsTest, ASequenceStartedDuringAFrameRunsItsLeadingCallInThatFrame) {
    // A schedule that fires in frame 60 starts a call-then-move sequence: the call happens in frame 60 itself,
    // the move's time starts in frame 61.
    auto n = node();
    int calledInFrame = -1;
    // Declared outside the loop so that the callback can read the current frame number; the loop
    // sets it before stepping.
    int frame = 0;
    n->scheduleOnce(
        [&] {
            n->runAction(Sequence::create(
                {CallFunc::create([&] { calledInFrame = frame; }), MoveBy::create(1.0F, {60.0F, 0.0F})}));
        },
        1.0F);
    for (frame = 1; frame <= 60; ++frame) {
        frames(1);
    }
    EXPECT_EQ(calledInFrame, 60);
    EXPECT_EQ(n->position().x, 0.0F);
    frames(1);
    EXPECT_NEAR(n->position().x, 1.0F, 1e-4F);
}

TEST_F(ActionsTest, AnActionKeepsItsTargetAliveUntilItEnds) {
    auto n = node();
    // Used to read the count once the owning reference is gone.
    Node* raw = n.get();
    n->runAction(Sequence::create({DelayTime::create(0.1F), RemoveSelf::create()}));
    n.reset();  // only the scene and the action hold it now
    // The analyser cannot follow the intrusive count and takes the reset for the last release.
    EXPECT_EQ(raw->referenceCount(), 2);  // NOLINT(clang-analyzer-cplusplus.NewDelete)
    // Delay and removal both finish in frame 6. The check asks the scene and not the raw pointer,
    // as both holders have let go by then.
    frames(6);
    EXPECT_TRUE(scene->children().empty());
}

}  // namespace
}  // namespace enginetest
