// The pairing game: its cards and pieces, whole games played by the scripted player that reads the board from
// the scene graph, and the edge cases of completion, release, hint and the input gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/clipping_node.h"
#include "engine/view.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "games/GamePieces.h"
#include "games/PairCard.h"
#include "shell/scene_routes.h"
#include "tests/support/players/pair_player.h"

namespace {

using gametest::HeadlessFixture;
using gametest::voiceOf;

/// The middle of a card's left half, or of its right half, in the layer's coordinates.
engine::Vec2 halfCentre(const engine::Sprite& card, bool left) {
    // A quarter of the width from the middle is the centre of a half. A card 200 wide at x = 152
    // gives 102 on the left and 202 on the right. This holds for a card at scale 1, since
    // contentSize() is used as it is.
    const float quarter = card.contentSize().width * 0.25F;
    return {card.position().x + (left ? -quarter : quarter), card.position().y};
}

class PairCardTest : public HeadlessFixture {
protected:
    using HeadlessFixture::HeadlessFixture;

    // Has to run before the other helpers, as they reach the board through the pointer stored
    // here. Calling it again starts another game and moves the pointer to it.
    PairCard* start() {
        engine::Director::instance().runScene(PairCard::createScene());
        host().stepFrame();
        game_ = gametest::runningLayer<PairCard>(host());
        EXPECT_NE(game_, nullptr);
        return game_;
    }
    // The buttons are looked up on each call, so they belong to whatever game start() stored last.
    [[nodiscard]] engine::Sprite* home() const { return gametest::theSprite(*game_, "Button_Home.png"); }
    [[nodiscard]] engine::Sprite* hint() const { return gametest::theSprite(*game_, "Button_Hint.png"); }
    [[nodiscard]] PairCard* game() const { return game_; }
    // Cards and pieces are read through the host by the scripted player's own functions, so the
    // tests and the player agree on which sprite is which.
    [[nodiscard]] std::vector<engine::Sprite*> cards() { return players::pairCards(host()); }
    [[nodiscard]] std::vector<engine::Sprite*> pieces() { return players::pairPieces(host()); }
    // Home at 255 means that input is open. The limit of 4 s leaves room for the first deal, whose
    // gate opens at about 2.5 s.
    bool waitForGate(double limit = 4.0) {
        const double end = now() + limit;
        while (home()->opacity() != 255 && now() < end) {
            host().stepFrame();
        }
        return home()->opacity() == 255;
    }
    /// Starts a game and waits for the first deal's open gate.
    PairCard* startAndOpen() {
        PairCard* game = start();
        EXPECT_TRUE(waitForGate());
        return game;
    }
    /// The piece in the tray that shows `object`.
    [[nodiscard]] engine::Sprite* pieceFor(int object) {
        // A piece's tag is its object number. Null means that no piece shows the object, for
        // example when the number was read from a card that is already completed and carries 111.
        for (engine::Sprite* piece : pieces()) {
            if (piece->tag() == object) {
                return piece;
            }
        }
        return nullptr;
    }
    // Touches are sent in world coordinates while cards and pieces are placed in the layer's, so
    // every target goes through this conversion.
    engine::Vec2 world(engine::Vec2 layerPoint) const { return game_->convertToWorldSpace(layerPoint); }
    void pickUp(const engine::Sprite& piece) {
        // The frame stepped after each touch lets the game act on it, so a test can check the
        // result straight after the call.
        host().touchDown(gametest::worldPosition(piece));
        host().stepFrame();
    }
    void moveTo(engine::Vec2 layerPoint) {
        host().touchMove(world(layerPoint));
        host().stepFrame();
    }
    void release(engine::Vec2 layerPoint) {
        host().touchUp(world(layerPoint));
        host().stepFrame();
    }
    /// Drags the piece of the card in `slot` onto that card's left half.
    void completeSlot(int slot) {
        engine::Sprite* card = cards().at(static_cast<std::size_t>(slot));
        // The card's tag names the object it waits for, and it must be read before the drag,
        // because completion overwrites it.
        engine::Sprite* piece = pieceFor(card->tag());
        ASSERT_NE(piece, nullptr);
        pickUp(*piece);
        // The card is completed by this move. The release only lifts the finger, so that the next
        // touch starts afresh.
        moveTo(halfCentre(*card, true));
        release(halfCentre(*card, true));
    }

private:
    PairCard* game_ = nullptr;
};

TEST_F(PairCardTest, BuildsADimmedRowWithCutOutsAndATrayOfTheSameFourObjects) {
    PairCard* game = start();
    ASSERT_EQ(cards().size(), 4U);
    ASSERT_EQ(pieces().size(), 4U);
    EXPECT_EQ(game->deck().size(), 12U);
    for (engine::Sprite* piece : pieces()) {
        EXPECT_EQ(piece->position(), games::kParkingPosition) << "parked before the first deal";
    }
    const engine::Node* panel = game->childByTag(games::kBackdropPanelTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->scaleX(), 0.7F);
    EXPECT_NEAR(panel->position().y, -333.913F, 0.001F);

    // Copied before the deal, which takes the first four numbers away. deck[i] below is therefore
    // the object meant for card i.
    const std::vector<int> deck = game->deck();
    ASSERT_TRUE(waitForGate());  // the first deal has landed
    // The row is 240 apart and centred on x = 512: (152 + 872) / 2. The tray below runs from 287
    // in steps of 150 to 737, centred on the same line.
    const std::vector<float> cardX{152, 392, 632, 872};
    std::multiset<int> cardTags;
    // Multisets, so that an object shown twice in the tray is noticed. They ignore order, because
    // a piece need not lie under its own card.
    std::multiset<int> pieceTags;
    for (std::size_t i = 0; i < 4; ++i) {
        engine::Sprite& card = *cards()[i];
        EXPECT_EQ(card.tag(), deck[i]) << "cards take the objects in deck order";
        EXPECT_NEAR(card.position().x, cardX[i], 0.01F);
        EXPECT_NEAR(card.position().y, 504.0F, 0.01F);
        EXPECT_EQ(card.opacity(), 100);
        ASSERT_EQ(card.children().size(), 3U);
        // The cut-out on the card's right-middle, the picture clipped to it, the whole picture dimmed on top.
        auto* cut = dynamic_cast<engine::Sprite*>(card.children()[0].get());
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->fileName(), "FlashCardCut_2.png");
        // With its anchor in the middle of its right edge and its position at (200, 100), the
        // cut-out ends flush with the right edge of the card.
        EXPECT_EQ(cut->anchorPoint(), (engine::Vec2{1.0F, 0.5F}));
        EXPECT_EQ(cut->position(), (engine::Vec2{200, 100}));
        EXPECT_EQ(cut->opacity(), 255);
        auto* clip = dynamic_cast<engine::ClippingNode*>(card.children()[1].get());
        ASSERT_NE(clip, nullptr);
        // The visible outline and the clipping shape are one and the same sprite, so the picture
        // is cut exactly where the outline shows.
        EXPECT_EQ(clip->stencil(), cut);
        EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.1F);
        ASSERT_EQ(clip->children().size(), 1U);
        EXPECT_EQ(clip->children()[0]->fileName(), "Level_2_Obj_" + std::to_string(deck[i]) + ".png");
        EXPECT_EQ(clip->children()[0]->position(), (engine::Vec2{100, 100}));
        // Full opacity although the card itself is at 100: each node keeps a value of its own, and
        // only the whole picture on top is dimmed.
        EXPECT_EQ(clip->children()[0]->opacity(), 255);
        EXPECT_EQ(card.children()[2]->fileName(), "Level_2_Obj_" + std::to_string(deck[i]) + ".png");
        EXPECT_EQ(card.children()[2]->opacity(), 100);
        cardTags.insert(card.tag());

        engine::Sprite& piece = *pieces()[i];
        EXPECT_NEAR(piece.position().x, 287.0F + 150.0F * static_cast<float>(i), 0.01F);
        EXPECT_NEAR(piece.position().y, 160.0F, 0.01F);
        ASSERT_EQ(piece.children().size(), 2U);
        EXPECT_EQ(piece.children()[0]->fileName(), "FlashCardCut_1.png");
        EXPECT_EQ(piece.children()[0]->position(), (engine::Vec2{50, 100}));
        auto* pieceClip = dynamic_cast<engine::ClippingNode*>(piece.children()[1].get());
        ASSERT_NE(pieceClip, nullptr);
        EXPECT_EQ(pieceClip->stencil(), piece.children()[0].get());
        EXPECT_EQ(pieceClip->children()[0]->fileName(), "Level_2_Obj_" + std::to_string(piece.tag()) + ".png");
        // The picture keeps the place it has on the card, while the cut-out sits at (50, 100). The
        // piece therefore shows the left part of the same picture.
        EXPECT_EQ(pieceClip->children()[0]->position(), (engine::Vec2{100, 100}));
        pieceTags.insert(piece.tag());
    }
    EXPECT_EQ(cardTags, pieceTags);
    // The deal used four numbers, one per card: 12 - 4 = 8. The tray repeats the cards' objects
    // and takes none of its own.
    EXPECT_EQ(game->deck().size(), 8U);
}

TEST_F(PairCardTest, TouchesBeforeTheDealOpensReachNothing) {
    start();
    host().advance(1.2);  // listening, but the first deal's gate opens only at 2.5 s
    const std::size_t before = mark();
    pickUp(*pieces()[0]);
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{});
    // heldPiece() is an index into the tray, and -1 means that nothing is held.
    EXPECT_EQ(game()->heldPiece(), -1);
}

/// Whole games on each window shape: three deals, every object completed once with its name, the review,
/// RePlay and Next.
class PairGamePlayTest : public gametest::GameCaseTest<PairCardTest> {
protected:
    /// Plays the whole game with the scripted player and checks the names spoken.
    void playWholeGame() {
        // Everything is counted from this mark, as the helper runs twice in one test and the
        // sounds of the first game must not count for the second.
        const std::size_t before = mark();
        const std::vector<int> objects = players::playPair(host());
        ASSERT_EQ(objects.size(), 12U);
        // The set drops repeats, so twelve entries left over from twelve objects mean that none
        // was played twice.
        EXPECT_EQ(std::set<int>(objects.begin(), objects.end()).size(), 12U) << "every object once";
        const std::vector<std::string> played = gametest::effectsSince(audio(), before);
        for (const int object : objects) {
            // Exactly one: each name is spoken at its completion and at no other moment of a game
            // played without hints.
            EXPECT_EQ(std::count(played.begin(), played.end(), voiceOf(GetParam().level, object)), 1)
                << "object " << object;
        }
        EXPECT_EQ(std::count(played.begin(), played.end(), "WrongPut.mp3"), 0);
        EXPECT_EQ(gametest::effectCount(audio(), "ViewDone.mp3", before), 1) << "the hand-off's burst";
    }
};

TEST_P(PairGamePlayTest, ThreeDealsThenReviewRePlayAndNext) {
    PairCard* game = start();
    playWholeGame();
    // Three deals of four cards have used all twelve numbers.
    EXPECT_TRUE(game->deck().empty());
    EXPECT_NE(gametest::findClass<CardFly>(game), nullptr);
    EXPECT_EQ(hint()->opacity(), 0);
    for (engine::Sprite* card : cards()) {
        EXPECT_EQ(card->opacity(), 0) << "the cards are gone";
    }
    // A tap on the hidden Hint does nothing.
    const std::size_t before = mark();
    // The button is still in the scene with opacity 0, so it can be found and tapped, but it must
    // not answer.
    tapNode(*hint());
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);

    // RePlay: a fresh pairing game, played through again.
    tapNode(*gametest::theSprite(*game, "Button_RePlay.png"));
    host().advance(0.45);
    auto* again = gametest::runningLayer<PairCard>(host());
    ASSERT_NE(again, nullptr);
    // The old pointer is used for its address alone, to show that RePlay built a new game instead
    // of resetting the old one.
    ASSERT_NE(again, game);
    // Also points game_ at a live game. The helpers would otherwise keep using the one that RePlay
    // replaced.
    start();  // the same game class again, read afresh
    playWholeGame();
    // The button is taken from the layer running now, as each game has its own.
    tapNode(*gametest::theSprite(*gametest::runningLayer<PairCard>(host()), "Button_Next.png"));
    host().advance(0.45);
    ASSERT_NE(host().scene(), nullptr);
    const std::string expected = "GroupCard";
    EXPECT_EQ(host().scene()->children().front()->className(), expected);
    EXPECT_EQ(whichLevel, GetParam().level) << "Next keeps the level";
}

INSTANTIATE_TEST_SUITE_P(Windows, PairGamePlayTest,
                         ::testing::Values(gametest::GameCase{"TabletLevel2", {1024, 768}, 2, false, 1.0F, 0.0F},
                                           gametest::GameCase{"WidePhoneLevel7", {1920, 1080}, 7, true, 0.75F, 128.0F},
                                           gametest::GameCase{"TallTabletLevel13", {768, 1024}, 13, false, 1.0F, 0.0F}),
                         gametest::gameCaseName);

TEST_F(PairCardTest, TheRightHalfOfItsOwnCardNeverCompletes) {
    startAndOpen();
    engine::Sprite* card = cards()[0];
    // Kept aside because a completed card changes its tag to 111. The unchanged tag below is the
    // proof that nothing was completed.
    const int object = card->tag();
    engine::Sprite* piece = pieceFor(object);
    const engine::Vec2 slot = piece->position();
    const std::size_t before = mark();
    pickUp(*piece);
    moveTo(halfCentre(*card, false));
    // Tests the border itself: the card's middle is at x = 152, and 153 must still count as the
    // right half.
    moveTo({card->position().x + 1.0F, card->position().y});  // just right of the middle
    EXPECT_EQ(card->tag(), object);
    // The voice would be the other trace of a completion, so it must be silent too.
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, object), before), 0);
    release({card->position().x + 1.0F, card->position().y});
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 0) << "its own card is not a wrong card";
    host().advance(0.3);
    EXPECT_EQ(piece->position(), slot) << "wiggled back to its tray slot";
}

/// Where a piece is released, and whether the wrong-put sound plays (once at most).
struct ReleaseCase {
    const char* name;
    int cardSlot;  // -1: no card
    // Has no effect when cardSlot is -1, since the target is then a fixed point between the row
    // and the tray.
    bool leftHalf;
    // Completes the target card with its own piece first, so that the release meets a card that is
    // already done.
    bool completeFirst;
    // A wrong put needs the left half of a card that is not the piece's own. Empty space and right
    // halves stay silent, while a completed card still counts as a wrong one.
    int wrongSounds;
};

// PairCardTest is a plain fixture without parameters, so the parameter interface is added beside
// it.
class PairReleaseTest : public PairCardTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PairReleaseTest, WigglesBackWithInputClosedForAFewTenths) {
    startAndOpen();
    const ReleaseCase& c = GetParam();
    if (c.completeFirst) {
        completeSlot(c.cardSlot);
        ASSERT_EQ(cards()[static_cast<std::size_t>(c.cardSlot)]->tag(), 111);
    }
    // The piece of slot 3's card (slot 0's when the target is slot 3) is released over the target.
    const int ownSlot = c.cardSlot == 3 ? 0 : 3;
    engine::Sprite* piece = pieceFor(cards()[static_cast<std::size_t>(ownSlot)]->tag());
    ASSERT_NE(piece, nullptr);
    const engine::Vec2 slot = piece->position();
    // The card row is at y = 504 and the tray at y = 160, so (512, 330) lies in the gap between
    // them.
    const engine::Vec2 target = c.cardSlot < 0 ? engine::Vec2{512, 330}
                                               : halfCentre(*cards()[static_cast<std::size_t>(c.cardSlot)], c.leftHalf);
    const std::size_t before = mark();
    pickUp(*piece);
    moveTo(target);
    release(target);
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), c.wrongSounds);
    EXPECT_EQ(home()->opacity(), 254) << "input closed at the release";
    const double releasedAt = now();
    // The result is not checked here. If the gate stayed shut, the wait would last its full second
    // and miss the 0.55 s expected below.
    waitForGate(1.0);
    EXPECT_NEAR(now() - releasedAt, 0.55, 0.04);
    EXPECT_EQ(piece->position(), slot);
    // The wiggle has to end upright and exactly in the slot, so that it leaves no trace on the
    // next try.
    EXPECT_FLOAT_EQ(piece->rotation(), 0.0F);
    // A returned piece settles at 5, above a piece that was never touched (1) and below one that
    // is held (10).
    EXPECT_EQ(piece->localZOrder(), 5);
}

INSTANTIATE_TEST_SUITE_P(Places, PairReleaseTest,
                         ::testing::Values(ReleaseCase{"OverNothing", -1, true, false, 0},
                                           ReleaseCase{"OverTheRightHalfOfAnotherCard", 1, false, false, 0},
                                           ReleaseCase{"OverTheLeftHalfOfAnotherCard", 1, true, false, 1},
                                           ReleaseCase{"OverTheLeftHalfOfACompletedCard", 0, true, true, 1},
                                           ReleaseCase{"OverTheLastCardsLeftHalf", 3, true, false, 1}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& p) { return std::string(p.param.name); });

TEST_F(PairCardTest, CompletionSlidesThePieceInAndLightsTheCardOnlyTheFourthClosesInput) {
    startAndOpen();
    for (int slot = 0; slot < 4; ++slot) {
        engine::Sprite* card = cards()[static_cast<std::size_t>(slot)];
        // Read before the move, since the card's tag is 111 afterwards and could no longer name
        // the voice.
        const int object = card->tag();
        engine::Sprite* piece = pieceFor(object);
        const std::size_t before = mark();
        pickUp(*piece);
        moveTo(halfCentre(*card, true));
        // The completion happens during the move, before the finger lifts.
        EXPECT_EQ(card->tag(), 111) << "slot " << slot;
        const std::vector<std::string> played = gametest::effectsSince(audio(), before);
        ASSERT_GE(played.size(), 2U);
        EXPECT_EQ(played[0], "TapItem.mp3");
        EXPECT_EQ(played[1], voiceOf(2, object));
        release(halfCentre(*card, true));
        // The finger lifts over a card that is already completed. Because the piece was let go at
        // completion, this must not count as a wrong put.
        EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 0);
        // After slots 0 to 2 the player may carry on at once, even while the piece is still
        // sliding. The fourth completion ends the deal and closes the gate.
        EXPECT_EQ(home()->opacity(), slot < 3 ? 255 : 254) << "slot " << slot;
        host().advance(0.3);
        // Near the end of the slide the piece is within 12 of the left half's centre. Shortly
        // after, it is parked out of sight and the card shows the whole picture.
        EXPECT_NEAR(piece->position().x, card->position().x - 50.0F, 12.0F) << "sliding to the left half";
        host().advance(0.15);
        EXPECT_EQ(piece->position(), games::kParkingPosition);
        EXPECT_EQ(card->opacity(), 255);
        // Completion lights the children as well as the card. The picture on top was at 100 until
        // then.
        for (const engine::Ref<engine::Node>& child : card->children()) {
            EXPECT_EQ(child->opacity(), 255);
        }
    }
    // A second later the cards flip to their backs and vanish; a second after that the next deal comes.
    host().advance(1.25);
    for (engine::Sprite* card : cards()) {
        EXPECT_EQ(card->fileName(), "FlashCard_2.png");
        EXPECT_TRUE(card->children().empty());
    }
    EXPECT_TRUE(waitForGate());
    for (engine::Sprite* card : cards()) {
        EXPECT_EQ(card->fileName(), "FlashCard_1.png");
        EXPECT_EQ(card->opacity(), 100);
    }
    // The second deal takes four more numbers: 12 - 4 - 4 = 4, enough for one last deal.
    EXPECT_EQ(game()->deck().size(), 4U);
}

TEST_F(PairCardTest, APieceStillSlidingIntoItsCardCannotBeTakenBack) {
    startAndOpen();
    engine::Sprite* card = cards()[1];
    engine::Sprite* piece = pieceFor(card->tag());
    pickUp(*piece);
    moveTo(halfCentre(*card, true));
    release(halfCentre(*card, true));
    ASSERT_EQ(card->tag(), 111);
    // Guards the premise of the test: if the piece were already parked, the touch below would
    // prove nothing.
    ASSERT_NE(piece->position(), games::kParkingPosition) << "still sliding in";
    // The finger comes straight back onto the piece before it is gone.
    const std::size_t before = mark();
    // Aims at the place the piece has reached in its slide, as its position is read at the moment
    // of the touch.
    pickUp(*piece);
    EXPECT_EQ(game()->heldPiece(), -1);
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 0);
    release(halfCentre(*card, true));
    // Longer than the slide takes, so a piece wrongly sent back to the tray would be there by now.
    host().advance(1.0);
    EXPECT_EQ(piece->position(), games::kParkingPosition) << "a used piece never returns to the tray";
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 0);
}

TEST_F(PairCardTest, ASecondTouchWhileAPieceIsHeldPicksNothingUp) {
    startAndOpen();
    engine::Sprite* held = pieces()[0];
    engine::Sprite* other = pieces()[1];
    pickUp(*held);
    ASSERT_EQ(game()->heldPiece(), 0);
    const std::size_t before = mark();
    // Sent straight to the view under a second touch number, so that the first finger stays down
    // and keeps its piece.
    engine::Director::instance().view()->touchAtDesignPoint(engine::TouchPhase::Down, 1,
                                                            gametest::worldPosition(*other));
    host().stepFrame();
    EXPECT_EQ(game()->heldPiece(), 0);
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 0);
    // The stacking order shows who is held: 10 for the piece in the hand, 1 for the one that was
    // left alone.
    EXPECT_EQ(other->localZOrder(), 1);
    EXPECT_EQ(held->localZOrder(), 10);
}

TEST_F(PairCardTest, HintNamesTheFirstUnfinishedCardAndHidesTheOtherPiecesWholly) {
    startAndOpen();
    completeSlot(0);
    // Lets the slide and the lighting of card 0 finish, so that its piece is parked and only the
    // hint is moving when the opacities are read.
    host().advance(1.0);
    const int object = cards()[1]->tag();
    const std::size_t before = mark();
    tapNode(*hint());
    EXPECT_EQ(gametest::effectsSince(audio(), before), (std::vector<std::string>{"TapButton.mp3", voiceOf(2, object)}));
    host().advance(0.5);
    for (engine::Sprite* piece : pieces()) {
        // The piece of the completed card is out of play in its parking place, so its opacity says
        // nothing about the hint.
        if (piece->position() == games::kParkingPosition) {
            continue;
        }
        // The predicate accepts everything, so the list holds the piece itself and all that hangs
        // below it.
        std::vector<engine::Node*> parts = gametest::findAll(piece, [](const engine::Node&) { return true; });
        ASSERT_EQ(parts.size(), 4U) << "piece, outline, clipping node, picture";
        for (engine::Node* part : parts) {
            // Each node is checked because each has its own opacity. With only the piece at 0, its
            // outline and picture could still be seen.
            EXPECT_EQ(part->opacity(), piece->tag() == object ? 255 : 0) << "piece " << piece->tag();
        }
    }
    EXPECT_EQ(cards()[1]->children()[2]->opacity(), 100) << "the blink leaves the card's pictures alone";
    // 1.1 s after the press the hint is over and every piece is back at full opacity.
    host().advance(0.6);
    for (engine::Sprite* piece : pieces()) {
        EXPECT_EQ(piece->opacity(), 255);
    }
}

TEST_F(PairCardTest, CompletionDuringAHintBlinkLeavesTheCardAtScaleOneAndLit) {
    startAndOpen();
    engine::Sprite* card = cards()[0];
    engine::Sprite* piece = pieceFor(card->tag());
    tapNode(*hint());
    host().advance(0.2);
    // Makes sure that the blink is running, otherwise the completion below would have nothing to
    // stop.
    ASSERT_GT(card->scaleX(), 1.05F) << "blinking";
    pickUp(*piece);
    moveTo(halfCentre(*card, true));
    // Checked without any further wait: completion itself resets the scale, and the card does not
    // have to swing back.
    EXPECT_FLOAT_EQ(card->scaleX(), 1.0F);
    host().advance(0.3);
    EXPECT_FLOAT_EQ(card->scaleX(), 1.0F) << "the blink stopped";
    // Still on its way up at 0.3 s, and full 0.12 s later. The card is lit gradually, not in one
    // step.
    EXPECT_LT(card->opacity(), 255);
    host().advance(0.12);
    EXPECT_EQ(card->opacity(), 255);
    // A blink that had only been covered up would show again within this second, in the scale or
    // in the opacity.
    host().advance(1.0);
    EXPECT_EQ(card->opacity(), 255);
    EXPECT_FLOAT_EQ(card->scaleX(), 1.0F);
}

/// Every card and every tray piece lies wholly on screen and no two overlap, in every window shape (the frame's
/// buttons are the frame's own).
struct ShapeCase {
    const char* name;
    engine::Size window;
};

class PairShapeTest : public PairCardTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // The window must be known before the fixture is set up, so it goes to the base constructor.
    // GoogleTest allows GetParam() at this point.
    PairShapeTest() : PairCardTest(GetParam().window) {}
};

TEST_P(PairShapeTest, CardsAndPiecesAreOnScreenApartAndReachable) {
    startAndOpen();
    const engine::Size design = engine::Director::instance().winSize();
    // Collects cards and pieces in one list, so that the overlap check also covers a card against
    // a piece.
    std::vector<engine::Rect> boxes;
    for (engine::Sprite* sprite : cards()) {
        boxes.push_back(gametest::worldBox(*sprite));
    }
    for (engine::Sprite* sprite : pieces()) {
        boxes.push_back(gametest::worldBox(*sprite));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect& b = boxes[i];
        EXPECT_GE(b.origin.x, 0.0F) << i;
        EXPECT_GE(b.origin.y, 0.0F) << i;
        EXPECT_LE(b.origin.x + b.size.width, design.width) << i;
        EXPECT_LE(b.origin.y + b.size.height, design.height) << i;
        // Compares each box with the earlier ones only, so every pair is seen once: 8 boxes make
        // 28 pairs.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(b.intersects(boxes[j])) << i << " overlaps " << j;
        }
    }
    // And the game plays through in this shape.
    EXPECT_EQ(players::playPair(host()).size(), 12U);
}

// Three landscape windows, two portrait ones and a square, all held to the same rules.
INSTANTIATE_TEST_SUITE_P(Windows, PairShapeTest,
                         ::testing::Values(ShapeCase{"Tablet", {1024, 768}}, ShapeCase{"Phone", {1920, 1080}},
                                           ShapeCase{"LongPhone", {2340, 1080}}, ShapeCase{"TallTablet", {768, 1024}},
                                           ShapeCase{"TallPhone", {1080, 1920}}, ShapeCase{"Square", {800, 800}}),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

}  // namespace
