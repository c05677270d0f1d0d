// The shared card moves on the virtual clock: the flip, pulse, twitch and drop-in timings, the reach of fades
// into a node's children, the two hit tests, the held piece and the name voice limited to once a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "game_test_support.h"
#include "games/CardMoves.h"
#include "games/DragPiece.h"
#include "games/GamePieces.h"
#include "games/HitTests.h"
#include "shell/scene_helpers.h"

namespace {

using gametest::HeadlessFixture;

// Checks the moves and tap helpers the card games share by running them on real sprites under a
// clock that is moved by hand. SetUp puts an empty layer on the running scene and card() places a
// card with its object picture there. A test then runs an action or calls a helper, advances the
// time and reads the sprite or the effects played since a mark. Parameterised fixtures reuse the
// same board for the tables of pulses and hit points.
class CardMovesTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        scene->addChild(layer);
        board = layer.get();
        engine::Director::instance().runScene(scene);
        host().stepFrame();
    }
    /// A card of the level with its object picture, as the games build them.
    engine::Sprite* card(engine::Vec2 at, int object, float scale = 1.0F) {
        engine::Sprite* c = createSprite(board, games::kCardBack, at, 0, scale, scale);
        games::addObjectPicture(*c, whichLevel, object, 0);
        c->setTag(object);
        return c;
    }

    engine::Layer* board = nullptr;
};

TEST_F(CardMovesTest, FlipTurnsEdgeOnSwapsSidesAtTheEdgeAndScalesBack) {
    engine::Sprite* c = card({300, 300}, 3, 0.85F);
    // The side changes in a callback that the flip itself calls midway. Read at 0.12, 0.27 and
    // 0.57 seconds, the card is narrowing with its back up, then shows its face, then has its full
    // width again.
    c->runAction(games::flip(0.85F, [c] { games::showFace(*c); }));
    host().advance(0.12);
    EXPECT_LT(c->scaleX(), 0.85F);
    EXPECT_FLOAT_EQ(c->scaleY(), 0.85F);
    EXPECT_EQ(c->fileName(), games::kCardBack) << "the back shows until the card is edge-on";
    host().advance(0.15);
    EXPECT_EQ(c->fileName(), games::kCardFace);
    EXPECT_EQ(games::objectPictureOf(*c)->opacity(), 255);
    host().advance(0.3);
    EXPECT_FLOAT_EQ(c->scaleX(), 0.85F);
    EXPECT_EQ(c->numberOfRunningActions(), 0);
}

TEST_F(CardMovesTest, BackSidesEitherHideOrDropThePicture) {
    engine::Sprite* kept = card({300, 300}, 1);
    engine::Sprite* cleared = card({600, 300}, 2);
    games::showFace(*kept);
    // This card is turned to its face first, so its picture is visible and the zero opacity below
    // must come from the turn back.
    games::showBackHidingPicture(*kept);
    games::showBackClearing(*cleared);
    EXPECT_EQ(kept->fileName(), games::kCardBack);
    ASSERT_NE(games::objectPictureOf(*kept), nullptr);
    EXPECT_EQ(games::objectPictureOf(*kept)->opacity(), 0);
    EXPECT_EQ(cleared->fileName(), games::kCardBack);
    EXPECT_TRUE(cleared->children().empty());
}

// One row of the table: half is the time in seconds from rest to peak, while peak and rest are
// scales. With twitch set, the action is given rest alone, so half and peak are what its built-in
// timing should produce, such as 1.3 dipping to 1.25 in 0.125 seconds.
struct PulseCase {
    const char* name;
    float half;
    float peak;
    float rest;
    bool twitch;
};

class CardMovesPulseTest : public CardMovesTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(CardMovesPulseTest, ReachesItsPeakAtHalfTimeAndRestsAfterwards) {
    const PulseCase& p = GetParam();
    engine::Sprite* c = card({300, 300}, 1, p.rest);
    c->runAction(p.twitch ? games::twitch(p.rest) : games::pulse(p.half, p.peak, p.rest));
    // The scale furthest from rest, frame by frame, and the frame it was seen at.
    float furthest = p.rest;
    double furthestAt = 0.0;
    const double start = host().time();
    // Runs 0.1 seconds past the full way out and back, 0.3 seconds for a half of 0.1, so the last
    // reading finds the scale at rest.
    while (host().time() - start < 2.0 * p.half + 0.1) {
        host().stepFrame();
        // The distance from rest is compared without its sign, because the pulses grow while the
        // twitch shrinks.
        if (std::fabs(c->scaleX() - p.rest) > std::fabs(furthest - p.rest)) {
            furthest = c->scaleX();
            furthestAt = host().time() - start;
        }
    }
    // A half that is not a whole number of frames may miss the peak by at most one frame's step.
    const float oneFrameStep = std::fabs(p.peak - p.rest) / (p.half * 60.0F);
    // For the twitch, 0.125 seconds are 7.5 frames, so the 0.05 dip moves about 0.0067 a frame and
    // the peak may be missed by that much. The small extra absorbs float rounding.
    EXPECT_NEAR(furthest, p.peak, oneFrameStep + 1e-4F);
    EXPECT_NEAR(furthestAt, p.half, 2.5 / 60.0);
    EXPECT_FLOAT_EQ(c->scaleX(), p.rest);
}

INSTANTIATE_TEST_SUITE_P(Moves, CardMovesPulseTest,
                         ::testing::Values(PulseCase{"pick_up", 0.1F, 1.0F, 0.85F, false},
                                           PulseCase{"piece", 0.1F, 1.1F, 1.0F, false},
                                           PulseCase{"twitch", 0.125F, 1.25F, 1.3F, true}),
                         [](const ::testing::TestParamInfo<PulseCase>& i) { return std::string(i.param.name); });

TEST_F(CardMovesTest, DropInSoundsAfterItsDelayAndLandsOnTheTarget) {
    engine::Sprite* c = card({300, -200}, 1);
    const std::size_t before = mark();
    // The delay is 0.5 seconds, so the readings at 0.45 and 0.55 stand on either side of the entry
    // sound, and by 1.15 the flight is over.
    c->runAction(games::dropIn(0.5F, {300, 400}));
    host().advance(0.45);
    EXPECT_EQ(gametest::effectCount(audio(), "EntryExit.mp3", before), 0);
    host().advance(0.1);
    EXPECT_EQ(gametest::effectCount(audio(), "EntryExit.mp3", before), 1);
    host().advance(0.6);
    EXPECT_EQ(c->position(), (engine::Vec2{300, 400}));

    engine::Sprite* quiet = card({600, -200}, 2);
    const std::size_t later = mark();
    quiet->runAction(games::dropIn(0.0F, {600, 400}, false));
    host().advance(0.7);
    EXPECT_EQ(gametest::effectCount(audio(), "EntryExit.mp3", later), 0);
    EXPECT_EQ(quiet->position(), (engine::Vec2{600, 400}));
}

TEST_F(CardMovesTest, ShakeEndsUprightOnItsSlot) {
    engine::Sprite* c = card({500, 500}, 1);
    // The card starts well away from its slot, so the action has to move it as well as tilt it. By
    // 0.44 seconds it must be level again, or the tilt would carry over into its next move.
    c->runAction(games::shakeAndReturnTo({100, 160}));
    host().advance(0.04);
    EXPECT_NE(c->rotation(), 0.0F);
    host().advance(0.4);
    EXPECT_EQ(c->position(), (engine::Vec2{100, 160}));
    EXPECT_FLOAT_EQ(c->rotation(), 0.0F);
}

TEST_F(CardMovesTest, ChildrenAreReachedToTheGivenDepthOnly) {
    engine::Sprite* piece = card({300, 300}, 1);
    engine::Node* picture = games::objectPictureOf(*piece);
    // A child of the picture is a grandchild of the piece: depth 1 must leave it alone and depth 2
    // must reach it.
    engine::Sprite* inner = createSprite(picture, games::kCardFace, {0, 0}, 0, 1.0F, 1.0F);
    games::setOpacityWithChildren(*piece, 40, 1);
    EXPECT_EQ(piece->opacity(), 40);
    EXPECT_EQ(picture->opacity(), 40);
    EXPECT_EQ(inner->opacity(), 255) << "depth 1 stops at the children";
    // The piece goes in at opacity 40 and comes out at 255, so the blink ends at full opacity and
    // not at the value it found. Its three times add up to one second: hidden at 0.3, finished by
    // 1.3.
    games::blinkOutWithChildren(*piece, 2, 0.25F, 0.5F, 0.25F);
    host().advance(0.3);
    EXPECT_EQ(piece->opacity(), 0);
    EXPECT_EQ(inner->opacity(), 0);
    host().advance(1.0);
    EXPECT_EQ(piece->opacity(), 255);
    EXPECT_EQ(inner->opacity(), 255);

    games::tintAndBackWithChildren(*piece, 1, {200, 200, 200}, 0.25F, 0.5F);
    host().advance(0.3);
    EXPECT_EQ(picture->color(), (engine::Rgb{200, 200, 200}));
    EXPECT_EQ(inner->color(), (engine::Rgb{255, 255, 255}));
    host().advance(1.0);
    EXPECT_EQ(picture->color(), (engine::Rgb{255, 255, 255}));
}

// One tap point with the answers expected from both hit tests. The test multiplies offset by half
// the content size, so 1.0 lies on the edge of the unscaled card whatever the picture's size.
struct HitCase {
    const char* name;
    engine::Vec2 offset;  // from the card's centre, in layer units
    bool inBox;
    bool inLeftHalf;
};

class CardMovesHitTest : public CardMovesTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(CardMovesHitTest, BoxCountsTheScaleAndTheLeftHalfDoesNot) {
    engine::Sprite* c = card({500, 400}, 1, 0.5F);
    const engine::Size size = c->contentSize();
    const HitCase& h = GetParam();
    const engine::Vec2 point =
        c->position() + engine::Vec2{h.offset.x * size.width * 0.5F, h.offset.y * size.height * 0.5F};
    EXPECT_EQ(games::insideBoundingBox(*c, point), h.inBox);
    EXPECT_EQ(games::insideLeftHalf(*c, point), h.inLeftHalf);
}

// Offsets in half content sizes: the scaled box reaches +-0.5, the unscaled left half -1 to 0.
INSTANTIATE_TEST_SUITE_P(Points, CardMovesHitTest,
                         ::testing::Values(HitCase{"centre", {0.0F, 0.0F}, true, true},
                                           HitCase{"left_inside_box", {-0.4F, 0.0F}, true, true},
                                           HitCase{"left_beyond_scaled_box", {-0.9F, 0.8F}, false, true},
                                           HitCase{"right_inside_box", {0.4F, 0.0F}, true, false},
                                           HitCase{"above", {-0.5F, 1.2F}, false, false}),
                         [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(CardMovesTest, HeldPieceKeepsItsGripAndFindsTargetsInOrder) {
    engine::Sprite* piece = card({100, 100}, 5);
    // Two targets share one spot and the third is five units away, so several compete for the same
    // finger and list order has to decide. The first is of another object, which tells a matching
    // target from a wrong one.
    std::vector<engine::Ref<engine::Sprite>> targets{engine::Ref<engine::Sprite>(card({400, 400}, 7)),
                                                     engine::Ref<engine::Sprite>(card({400, 400}, 5)),
                                                     engine::Ref<engine::Sprite>(card({405, 400}, 5))};
    games::DragPiece held({.hitTest = games::insideBoundingBox, .heldZOrder = 10});
    EXPECT_FALSE(held.isHolding());
    EXPECT_EQ(held.matchingTarget(targets), nullptr);
    const std::size_t before = mark();
    // The finger is at (110, 90) on a piece at (100, 100), and that gap is kept: a finger at (410,
    // 390) puts the piece at (400, 400), and one at (1000, 1000) puts it at (990, 1010).
    ASSERT_TRUE(held.pickUp(*piece, {.finger = 0, .point = {110, 90}}, 1.1F, 1.0F));
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 1);
    EXPECT_EQ(piece->localZOrder(), 10);
    EXPECT_FALSE(held.pickUp(*piece, {.finger = 1, .point = {110, 90}}, 1.1F, 1.0F)) << "one piece at a time";
    held.follow({.finger = 0, .point = {410, 390}});
    EXPECT_EQ(piece->position(), (engine::Vec2{400, 400}));
    EXPECT_EQ(held.matchingTarget(targets), targets[1].get()) << "the first of its own object";
    EXPECT_EQ(held.wrongTarget(targets), targets[0].get());
    held.follow({.finger = 0, .point = {1000, 1000}});
    EXPECT_EQ(held.matchingTarget(targets), nullptr);
    EXPECT_EQ(held.wrongTarget(targets), nullptr);
    held.drop();
    EXPECT_FALSE(held.isHolding());
    held.follow({.finger = 0, .point = {0, 0}});
    EXPECT_EQ(piece->position(), (engine::Vec2{990, 1010})) << "a dropped piece no longer follows";
}

TEST_F(CardMovesTest, AHeldPieceFollowsOnlyItsOwnFinger) {
    engine::Sprite* piece = card({100, 100}, 5);
    games::DragPiece held({});
    ASSERT_TRUE(held.pickUp(*piece, {.finger = 3, .point = {100, 100}}, 1.1F, 1.0F));
    // follow answers null to a finger that does not hold the piece and the piece itself to the one
    // that does, so a caller can tell whose touch it was.
    EXPECT_EQ(held.follow({.finger = 0, .point = {300, 300}}), nullptr);
    EXPECT_EQ(piece->position(), (engine::Vec2{100, 100}));
    EXPECT_FALSE(held.isHeldBy({.finger = 0, .point = {}}));
    EXPECT_TRUE(held.isHeldBy({.finger = 3, .point = {}}));
    EXPECT_EQ(held.follow({.finger = 3, .point = {300, 300}}), piece);
    EXPECT_EQ(piece->position(), (engine::Vec2{300, 300}));
}

TEST_F(CardMovesTest, APlacedPieceIsRefusedWhileItFliesAndOnceParked) {
    engine::Sprite* piece = card({100, 100}, 5);
    games::DragPiece held({});
    ASSERT_TRUE(held.pickUp(*piece, {.finger = 0, .point = {100, 100}}, 1.1F, 1.0F));
    // place ends the hold at once and starts the flight of 0.4 seconds. The readings come at 0.2,
    // in mid-flight, and at 0.5, after the jump to the parking place.
    held.place(engine::Sequence::create(
        {engine::MoveTo::create(0.4F, {300, 300}), engine::Place::create(games::kParkingPosition)}));
    EXPECT_FALSE(held.isHolding()) << "the right move lets the piece go";
    host().advance(0.2);
    EXPECT_FALSE(games::DragPiece::canTake(*piece)) << "still flying";
    EXPECT_FALSE(held.pickUp(*piece, {.finger = 0, .point = piece->position()}, 1.1F, 1.0F));
    host().advance(0.3);
    EXPECT_EQ(piece->position(), games::kParkingPosition);
    EXPECT_FALSE(games::DragPiece::canTake(*piece)) << "parked";
    // Moving the piece off the parking place is enough to make it available again; no flag has to
    // be reset.
    piece->setPosition({100, 100});
    EXPECT_TRUE(games::DragPiece::canTake(*piece)) << "dealt again";
}

TEST_F(CardMovesTest, NameIsSpokenAtMostOnceASecond) {
    const std::string voice = "Lang_1_Level_2_4.mp3";
    const std::size_t before = mark();
    EXPECT_TRUE(games::sayNameAtMostOncePerSecond(*board, 2, 4));
    host().advance(0.5);
    EXPECT_FALSE(games::sayNameAtMostOncePerSecond(*board, 2, 4));
    // This is 1.05 seconds after the first call but only 0.55 after the refused one. The name is
    // spoken again, so a refused call must not restart the second.
    host().advance(0.55);
    EXPECT_TRUE(games::sayNameAtMostOncePerSecond(*board, 2, 4));
    EXPECT_EQ(gametest::effectCount(audio(), voice, before), 2);
}

}  // namespace
