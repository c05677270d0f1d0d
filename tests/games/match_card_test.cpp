// The match game: its board and deck, a whole game played by a scripted player that reads the board from the
// scene graph, and the edge cases of pick-up, release, hint and the input gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/actions.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "games/MatchCard.h"
#include "shell/scene_routes.h"
#include "tests/support/players/match_player.h"

namespace {

using gametest::HeadlessFixture;
using gametest::pictureOf;
using gametest::voiceOf;

/// The match game's pieces as a player sees them in the scene graph.
struct MatchView {
    MatchCard* game = nullptr;
    std::vector<engine::Sprite*> board;  // z-order 1, creation order
    std::vector<engine::Sprite*> deck;   // z-order 5, creation order
    engine::Sprite* home = nullptr;
    engine::Sprite* hint = nullptr;
    engine::Sprite* replay = nullptr;
    engine::Sprite* next = nullptr;

    // Returns null outside a turn. currentIndex() is 12 before the first card turns up, one past
    // the twelve deck cards, and -1 after the last match, so the range test covers both ends. The
    // answer changes as soon as a match is made, so a test that follows one card must keep the
    // pointer it got before.
    [[nodiscard]] engine::Sprite* inPlay() const {
        const int i = game->currentIndex();
        return i >= 0 && i < static_cast<int>(deck.size()) ? deck[static_cast<std::size_t>(i)] : nullptr;
    }
    // The tag is the object number, shared by a deck card and its board card, so the tag of the
    // card in play finds its target. Null means no board card carries it.
    [[nodiscard]] engine::Sprite* boardCardFor(int tag) const {
        for (engine::Sprite* card : board) {
            if (card->tag() == tag) {
                return card;
            }
        }
        return nullptr;
    }
};

// Takes one snapshot of the layer's children. Cards are told apart by z-order and not by picture
// file, because a deck card that turns up shows the same FlashCard_1.png as the board. The
// pointers belong to this scene, so a new scene needs a new read.
MatchView readMatch(MatchCard& game) {
    MatchView view;
    view.game = &game;
    for (const engine::Ref<engine::Node>& child : game.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        // Colour layers and the closing review are children of the same layer but not sprites, so
        // the cast gives null for them and they are passed over.
        if (sprite == nullptr) {
            continue;
        }
        if (sprite->localZOrder() == 1) {
            view.board.push_back(sprite);
        } else if (sprite->localZOrder() == 5) {
            view.deck.push_back(sprite);
        } else if (sprite->fileName() == "Button_Home.png") {
            view.home = sprite;
        } else if (sprite->fileName() == "Button_Hint.png") {
            view.hint = sprite;
        } else if (sprite->fileName() == "Button_RePlay.png") {
            view.replay = sprite;
        } else if (sprite->fileName() == "Button_Next.png") {
            view.next = sprite;
        }
    }
    return view;
}

class MatchCardTest : public HeadlessFixture {
protected:
    using HeadlessFixture::HeadlessFixture;

    // The frame after runScene lets the scene come up before the layer is looked for. ASSERT
    // macros cannot be used in a function that returns a value, so a missing layer is recorded
    // with EXPECT and an empty view goes back.
    MatchView start() {
        engine::Director::instance().runScene(MatchCard::createScene());
        host().stepFrame();
        auto* game = gametest::runningLayer<MatchCard>(host());
        EXPECT_NE(game, nullptr);
        return game != nullptr ? readMatch(*game) : MatchView{};
    }
    /// Advances frame by frame until the Home button is at 255 (at most `limit` seconds).
    bool waitForGate(const MatchView& view, double limit = 2.0) {
        // The Home button's opacity doubles as the input flag: 254 while input is closed, 255
        // while it is open. The deadline is in host time, which moves only by the frames stepped
        // here, so a gate that stays shut ends the wait and gives false.
        const double end = host().time() + limit;
        while (view.home->opacity() != 255 && host().time() < end) {
            host().stepFrame();
        }
        return view.home->opacity() == 255;
    }
    /// Starts a game and waits until the first card is up and input is open.
    MatchView startAndOpen() {
        MatchView view = start();
        EXPECT_TRUE(waitForGate(view, 2.0));
        return view;
    }
    /// Drags the card in play from its centre onto its own board card.
    void matchCardInPlay(const MatchView& view) {
        // Both cards are looked up before the drag, because the match moves currentIndex() on to
        // the next card. A failed ASSERT leaves just this helper, and the calling test runs on.
        engine::Sprite* card = view.inPlay();
        ASSERT_NE(card, nullptr);
        engine::Sprite* target = view.boardCardFor(card->tag());
        ASSERT_NE(target, nullptr);
        drag(gametest::worldPosition(*card), gametest::worldPosition(*target));
    }
    /// A layer point that lies in no board card's box and not on a button.
    engine::Vec2 emptyBoardPoint(const MatchView& view) {
        // Scans a grid in steps of 10 from the top row down, with y from 700 to 260 and x from 150
        // to 890. The lower limit keeps the point well above the deck cards at y 130.
        for (int y = 700; y > 250; y -= 10) {
            for (int x = 150; x < 900; x += 10) {
                const engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
                const bool covered = std::any_of(view.board.begin(), view.board.end(),
                                                 [&](engine::Sprite* c) { return c->boundingBox().containsPoint(p); });
                if (!covered && !view.home->boundingBox().containsPoint(p) &&
                    !view.hint->boundingBox().containsPoint(p)) {
                    return p;
                }
            }
        }
        ADD_FAILURE() << "no free point on the board";
        return {};
    }
    // Leaves the finger down, with one frame stepped after the touch. The tests pair it with
    // moveAndRelease(), which ends the drag.
    void pickUpInPlay(const MatchView& view) {
        host().touchDown(gametest::worldPosition(*view.inPlay()));
        host().stepFrame();
    }
    void moveAndRelease(const MatchView& view, engine::Vec2 layerPoint) {
        // Touches are given in world coordinates while the tests think in layer coordinates, so
        // the point is converted first. Move and lift get a frame each because a match is made by
        // the move and a wrong answer by the lift.
        const engine::Vec2 world = view.game->convertToWorldSpace(layerPoint);
        host().touchMove(world);
        host().stepFrame();
        host().touchUp(world);
        host().stepFrame();
    }
};

TEST_F(MatchCardTest, BuildsAFadedBoardAndAFannedDeckOfTheSameTwelveObjects) {
    const MatchView view = start();
    // The loop below indexes both lists up to 11, so a wrong count has to stop the test here.
    ASSERT_EQ(view.board.size(), 12U);
    ASSERT_EQ(view.deck.size(), 12U);
    std::set<int> boardTags;
    std::set<int> deckTags;
    for (std::size_t j = 0; j < 12; ++j) {
        engine::Sprite& board = *view.board[j];
        engine::Sprite& deck = *view.deck[j];
        // The sets drop duplicates. Twelve distinct whole numbers with smallest 1 and largest 12
        // can only be 1 to 12, which is how the size and end checks after the loop prove that no
        // object is missing or doubled.
        boardTags.insert(board.tag());
        deckTags.insert(deck.tag());
        EXPECT_EQ(board.fileName(), "FlashCard_1.png");
        EXPECT_EQ(board.opacity(), 150);
        EXPECT_EQ(pictureOf(board).opacity(), 150);
        EXPECT_EQ(pictureOf(board).fileName(), "Level_2_Obj_" + std::to_string(board.tag()) + ".png");
        EXPECT_FLOAT_EQ(board.scaleX(), 0.85F);
        EXPECT_EQ(deck.fileName(), "FlashCard_2.png");
        EXPECT_EQ(pictureOf(deck).opacity(), 0);
        EXPECT_EQ(pictureOf(deck).fileName(), "Level_2_Obj_" + std::to_string(deck.tag()) + ".png");
        // The fan steps 8 units and 4 degrees per card. Card 0 lies at x 512 + 0 - 48 = 464,
        // turned -24 degrees, and card 11 at x 512 + 88 - 48 = 552, turned 20 degrees.
        const float offset = 8.0F * static_cast<float>(j);
        EXPECT_FLOAT_EQ(deck.position().x, 512.0F + offset - 48.0F);
        EXPECT_FLOAT_EQ(deck.position().y, 130.0F);
        EXPECT_FLOAT_EQ(deck.rotation(), -24.0F + 4.0F * static_cast<float>(j));
    }
    EXPECT_EQ(boardTags.size(), 12U);
    EXPECT_EQ(deckTags, boardTags);
    EXPECT_EQ(*boardTags.begin(), 1);
    EXPECT_EQ(*boardTags.rbegin(), 12);
    // The slots: three rows, the lowest only at its two ends.
    EXPECT_EQ(view.board[0]->position(), (engine::Vec2{112, 584}));
    // Index 7 is the third card of the second row: five cards fill each of the two upper rows, so
    // 7 - 5 = 2 and x is 112 + 2 * 200 = 512.
    EXPECT_EQ(view.board[7]->position(), (engine::Vec2{512, 384}));
    EXPECT_EQ(view.board[10]->position(), (engine::Vec2{112, 184}));
    EXPECT_EQ(view.board[11]->position(), (engine::Vec2{912, 184}));
    EXPECT_EQ(view.game->currentIndex(), 12);
}

TEST_F(MatchCardTest, DeckPanelIsRedrawnUntilItsColourDiffersFromTheBackdrop) {
    // Palette draws: backdrop 0, then the panel twice 0 (same colour, redrawn), then 5.
    engine::setRandomSource(engine::scriptedRandom({0, 0, 0, 5}));
    // The scripted numbers must be in place before the scene is built, since the colours are drawn
    // during construction.
    const MatchView view = start();
    std::vector<engine::ColorLayer*> layers;
    // Child order puts the backdrop first and the panel second. Three panels were made in all, so
    // a count of two shows that both rejected ones have left the scene.
    for (const engine::Ref<engine::Node>& child : view.game->children()) {
        if (auto* layer = dynamic_cast<engine::ColorLayer*>(child.get())) {
            layers.push_back(layer);
        }
    }
    ASSERT_EQ(layers.size(), 2U) << "the redrawn panels are removed";
    EXPECT_EQ(layers[0]->color(), (engine::Rgb{255, 145, 188}));
    EXPECT_FLOAT_EQ(layers[0]->scaleX(), 2.0F);
    EXPECT_EQ(layers[1]->tag(), 100100100);
    EXPECT_EQ(layers[1]->color(), (engine::Rgb{175, 139, 216}));
    EXPECT_FLOAT_EQ(layers[1]->scaleX(), 0.35F);
    EXPECT_FLOAT_EQ(layers[1]->position().y, -256.0F);
}

TEST_F(MatchCardTest, FirstCardTurnsUpFromTheTopOfTheFanAndOpensInputAfterIt) {
    const MatchView view = start();
    // 1.3 s is before the gate opens, and the card tapped is the very one that will come into
    // play, so silence here can only come from the closed gate.
    host().advanceTo(1.3);
    host().tap(gametest::worldPosition(*view.deck[11]));  // the gate is still closed
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3"), 0);
    // The checks at 1.53 s and 1.57 s bracket the opening: it has to fall within those 0.04 s,
    // neither earlier nor later.
    host().advanceTo(1.53);
    EXPECT_EQ(view.home->opacity(), 254);
    host().advanceTo(1.57);
    EXPECT_EQ(view.home->opacity(), 255);
    EXPECT_EQ(view.game->currentIndex(), 11);
    engine::Sprite& top = *view.deck[11];
    // The top card has left its place in the fan, x 552 at 20 degrees, for the upright spot at the
    // deck's centre. Later tests expect a card that was not matched to return to this same point.
    EXPECT_EQ(top.position(), (engine::Vec2{512, 130}));
    EXPECT_FLOAT_EQ(top.rotation(), 0.0F);
    EXPECT_FLOAT_EQ(top.scaleX(), 0.85F);
    EXPECT_EQ(top.fileName(), "FlashCard_1.png");
    EXPECT_EQ(pictureOf(top).opacity(), 255);
    EXPECT_EQ(view.deck[10]->fileName(), "FlashCard_2.png");
}

/// A whole game on each window shape and level: the scripted player reads the card in play and its board card
/// from the scene graph and drags one onto the other, twelve times.
class MatchGamePlayTest : public gametest::GameCaseTest<MatchCardTest> {
protected:
    /// Plays all twelve turns, checking each voice; leaves the game at its hand-off.
    void playToTheEnd(const MatchView& view) {
        const int level = GetParam().level;
        for (int turn = 0; turn < 12; ++turn) {
            ASSERT_TRUE(waitForGate(view)) << "turn " << turn;
            engine::Sprite* card = view.inPlay();
            ASSERT_NE(card, nullptr);
            // The object number and the target are read before the turn is played. Afterwards the
            // card is parked far off the board and inPlay() names the next one, or null after the
            // twelfth turn.
            const int object = card->tag();
            engine::Sprite* target = view.boardCardFor(object);
            const std::size_t before = mark();
            ASSERT_EQ(players::playMatchTurn(host()), object) << "turn " << turn;
            const std::vector<std::string> played = gametest::effectsSince(audio(), before);
            ASSERT_GE(played.size(), 2U);
            EXPECT_EQ(played[0], "TapItem.mp3");
            EXPECT_EQ(played[1], voiceOf(level, object)) << "turn " << turn;
            // The match is made during the move, with the finger still down. A count of exactly
            // one shows that the frames and the lift that follow do not speak the object again.
            EXPECT_EQ(std::count(played.begin(), played.end(), voiceOf(level, object)), 1);
            EXPECT_EQ(target->opacity(), 255);
            EXPECT_EQ(pictureOf(*target).opacity(), 255);
            EXPECT_EQ(card->position(), (engine::Vec2{100000, 100000}));
        }
    }
};

TEST_P(MatchGamePlayTest, TwelveMatchesThenReviewRePlayAndNext) {
    MatchView view = startAndOpen();
    playToTheEnd(view);
    // The index starts at 12, drops to 11 when the first card turns up and by one more for each of
    // the twelve matches: 11 - 12 = -1.
    EXPECT_EQ(view.game->currentIndex(), -1);
    EXPECT_EQ(gametest::effectCount(audio(), "ViewDone.mp3"), 1);
    EXPECT_EQ(view.hint->opacity(), 0);
    EXPECT_EQ(view.replay->opacity(), 255);
    EXPECT_EQ(view.next->opacity(), 255);
    CardFly* review = nullptr;
    for (const engine::Ref<engine::Node>& child : view.game->children()) {
        if (auto* r = dynamic_cast<CardFly*>(child.get())) {
            review = r;
        }
    }
    ASSERT_NE(review, nullptr);
    // Gives the review three seconds to run, so that an effect of it on the board behind would
    // show in the loop below.
    host().advance(3.0);
    for (engine::Sprite* card : view.board) {
        EXPECT_EQ(card->opacity(), 255) << "the board stays lit under the review";
    }
    // RePlay: a fresh match game.
    host().tap(gametest::worldPosition(*view.replay));
    host().advance(0.45);
    auto* again = gametest::runningLayer<MatchCard>(host());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view.game);
    // The old view points into the scene that was just replaced, so all pointers are read afresh
    // before the second game.
    view = readMatch(*again);
    EXPECT_EQ(view.game->currentIndex(), 12);
    EXPECT_EQ(view.board[0]->opacity(), 150);

    // Play it through again and take Next.
    ASSERT_TRUE(waitForGate(view));
    playToTheEnd(view);
    host().advance(0.6);
    host().tap(gametest::worldPosition(*view.next));
    host().advance(0.45);
    engine::Scene* scene = host().scene();
    ASSERT_NE(scene, nullptr);
    // front() on an empty list is undefined behaviour, so this must stop the test and not just
    // record a failure.
    ASSERT_FALSE(scene->children().empty());
    const std::string expected = "PairCard";
    EXPECT_EQ(scene->children().front()->className(), expected);
    EXPECT_EQ(whichLevel, GetParam().level) << "Next keeps the level";
}

INSTANTIATE_TEST_SUITE_P(Windows, MatchGamePlayTest,
                         ::testing::Values(gametest::GameCase{"TabletLevel2", {1024, 768}, 2, false, 1.0F, 0.0F},
                                           gametest::GameCase{"WidePhoneLevel7", {1920, 1080}, 7, true, 0.75F, 128.0F},
                                           gametest::GameCase{"TallTabletLevel13", {768, 1024}, 13, false, 1.0F, 0.0F}),
                         gametest::gameCaseName);

TEST_F(MatchCardTest, WrongReleaseOverTwoOtherCardsPlaysTheWrongSoundOnce) {
    const MatchView view = startAndOpen();
    const int held = view.inPlay()->tag();
    std::vector<engine::Sprite*> others;
    for (engine::Sprite* card : view.board) {
        if (card->tag() != held) {
            others.push_back(card);
        }
    }
    // Two cards of other objects under one point.
    others[1]->setPosition(others[0]->position() + engine::Vec2{10, 0});
    const engine::Vec2 spot = others[0]->position() + engine::Vec2{5, 0};
    ASSERT_TRUE(others[0]->boundingBox().containsPoint(spot));
    ASSERT_TRUE(others[1]->boundingBox().containsPoint(spot));
    const std::size_t before = mark();
    pickUpInPlay(view);
    moveAndRelease(view, spot);
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 1);
    EXPECT_EQ(view.home->opacity(), 254);
    // Long enough for the card to return to the deck. The sound count is taken again afterwards to
    // catch a second sound that comes late.
    host().advance(0.35);
    EXPECT_EQ(view.inPlay()->position(), (engine::Vec2{512, 130})) << "sent back to the deck";
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 1);
}

TEST_F(MatchCardTest, ReleaseOverNothingIsSilentButStillShakesBackAndClosesInput) {
    const MatchView view = startAndOpen();
    const engine::Vec2 spot = emptyBoardPoint(view);
    const std::size_t before = mark();
    pickUpInPlay(view);
    moveAndRelease(view, spot);
    // Comparing the whole list, and not a count of one sound, makes any extra sound fail the test.
    // The single TapItem comes from the pick-up.
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{"TapItem.mp3"});
    EXPECT_EQ(view.home->opacity(), 254);
    host().stepFrame();
    EXPECT_LT(view.inPlay()->rotation(), 0.0F) << "the shake starts towards -3 degrees";
    // About 0.3 s after the release the card is back but the gate is still shut. The further 0.25
    // s, with the single frames already stepped, carries the clock past 0.55 s, and then the gate
    // is open.
    host().advance(0.3);
    EXPECT_EQ(view.inPlay()->position(), (engine::Vec2{512, 130}));
    EXPECT_FLOAT_EQ(view.inPlay()->rotation(), 0.0F);
    EXPECT_EQ(view.home->opacity(), 254) << "closed for 0.55 s after the release";
    host().advance(0.25);
    EXPECT_EQ(view.home->opacity(), 255);
    // The card can be picked up and matched again.
    matchCardInPlay(view);
    EXPECT_EQ(view.game->currentIndex(), 10);
}

TEST_F(MatchCardTest, MatchHappensDuringTheMoveAndTheLiftDoesNothingMore) {
    const MatchView view = startAndOpen();
    engine::Sprite* card = view.inPlay();
    engine::Sprite* target = view.boardCardFor(card->tag());
    host().touchDown(gametest::worldPosition(*card));
    host().stepFrame();
    // Marked after the pick-up, so its TapItem stays out of the count and only sounds caused by
    // the move are looked at.
    const std::size_t before = mark();
    host().touchMove(gametest::worldPosition(*target));
    host().stepFrame();
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, card->tag()), before), 1);
    EXPECT_EQ(view.game->currentIndex(), 10);
    EXPECT_EQ(view.home->opacity(), 254);
    // A second mark separates the lift from the match. The card is already parked and no longer in
    // play, so the lift must not be judged as a wrong answer, even though the finger is over a
    // board card.
    const std::size_t afterMatch = mark();
    host().touchUp(gametest::worldPosition(*target));
    host().stepFrame();
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", afterMatch), 0);
    EXPECT_EQ(card->position(), (engine::Vec2{100000, 100000}));
}

TEST_F(MatchCardTest, PassingOverAnotherObjectsCardDoesNotMatch) {
    const MatchView view = startAndOpen();
    engine::Sprite* card = view.inPlay();
    engine::Sprite* other = nullptr;
    for (engine::Sprite* c : view.board) {
        if (c->tag() != card->tag()) {
            other = c;
            break;
        }
    }
    // The finger is never lifted in this test. A release here would count as a wrong answer, with
    // its own sound and a closed gate, and hide what the move alone does.
    host().touchDown(gametest::worldPosition(*card));
    host().stepFrame();
    const std::size_t before = mark();
    host().touchMove(gametest::worldPosition(*other));
    host().stepFrame();
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(view.game->currentIndex(), 11);
    EXPECT_EQ(other->opacity(), 150);
}

TEST_F(MatchCardTest, MatchDuringAHintPulseLeavesTheBoardCardLitAtCardScale) {
    const MatchView view = startAndOpen();
    engine::Sprite* target = view.boardCardFor(view.inPlay()->tag());
    const std::size_t before = mark();
    host().tap(gametest::worldPosition(*view.hint));
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, target->tag()), before), 1) << "the hint names the object";
    // Stops the pulse on its way up, with the card visibly larger than its resting 0.85. Without
    // this the match would meet a card at rest and the scale checks below would prove nothing.
    host().advance(0.2);
    EXPECT_GT(target->numberOfRunningActions(), 0);
    EXPECT_GT(target->scaleX(), 0.86F);
    EXPECT_EQ(pictureOf(*target).opacity(), 150) << "the pulse leaves the picture alone";
    matchCardInPlay(view);
    EXPECT_FLOAT_EQ(target->scaleX(), 0.85F);
    EXPECT_FLOAT_EQ(target->scaleY(), 0.85F);
    EXPECT_EQ(target->opacity(), 255);
    EXPECT_EQ(target->numberOfRunningActions(), 0);
    // Outlasts the rest of the pulse. Left running, it would end by fading the card back to 150,
    // so a card still at 255 shows that the match stopped it for good.
    host().advance(1.0);
    EXPECT_FLOAT_EQ(target->scaleX(), 0.85F);
    EXPECT_EQ(target->opacity(), 255);
}

TEST_F(MatchCardTest, HintPulsesTwiceAndEndsFadedAtCardScale) {
    const MatchView view = startAndOpen();
    engine::Sprite* target = view.boardCardFor(view.inPlay()->tag());
    host().tap(gametest::worldPosition(*view.hint));
    host().advance(0.25);
    // The pulse is near its peak at 0.25 s. The tolerance allows for a frame that does not land
    // exactly on it.
    EXPECT_NEAR(target->scaleX(), 1.0F, 0.03F);
    host().advance(0.8);
    EXPECT_EQ(target->numberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(target->scaleX(), 0.85F);
    EXPECT_EQ(target->opacity(), 150);
    EXPECT_EQ(view.home->opacity(), 255);
}

TEST_F(MatchCardTest, OnlyTheCardInPlayCanBePickedUp) {
    const MatchView view = startAndOpen();
    engine::Sprite* inPlay = view.inPlay();
    // A point on the fan's lowest card that the card in play does not cover.
    engine::Sprite* fanCard = view.deck[0];
    const engine::Rect fanBox = fanCard->boundingBox();
    const engine::Vec2 spot{fanBox.minX() + 2.0F, fanCard->position().y};
    // If the card in play covered the point as well, picking it up would be correct and the test
    // would show nothing.
    ASSERT_FALSE(inPlay->boundingBox().containsPoint(spot));
    const std::size_t before = mark();
    host().touchDown(view.game->convertToWorldSpace(spot));
    host().stepFrame();
    host().touchMove(view.game->convertToWorldSpace({512, 400}));
    host().stepFrame();
    host().touchUp(view.game->convertToWorldSpace({512, 400}));
    host().stepFrame();
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(inPlay->position(), (engine::Vec2{512, 130}));
    EXPECT_EQ(fanCard->position(), (engine::Vec2{464, 130}));
    // A release closes the gate, even one over nothing. Home still at 255 therefore shows that no
    // drag was ever started, which the unchanged positions alone could not tell.
    EXPECT_EQ(view.home->opacity(), 255) << "no release happened";
}

TEST_F(MatchCardTest, SecondHintWithinItsFadeFallsThroughToThePickUp) {
    const MatchView view = startAndOpen();
    host().tap(gametest::worldPosition(*view.hint));
    host().advance(0.5);
    // Put the card in play under the Hint button: a touch that falls through picks it up.
    view.inPlay()->setPosition(view.hint->position());
    const std::size_t before = mark();
    host().touchDown(gametest::worldPosition(*view.hint));
    host().stepFrame();
    // A hint would have spoken the object, so a list with nothing but TapItem shows that the Hint
    // let the touch pass on to the card beneath.
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{"TapItem.mp3"});
}

TEST_F(MatchCardTest, HomeDuringAnAnswerDoesNothingAndLeavesOnceInputReopens) {
    const MatchView view = startAndOpen();
    matchCardInPlay(view);
    host().advance(0.1);
    // Set once and used for both counts below: no button sound while the gate is closed, then
    // exactly one after it opens. A press that was stored up and acted on later would break the
    // second count or change the scene.
    const std::size_t before = mark();
    host().tap(gametest::worldPosition(*view.home));
    host().backKey();
    host().advance(0.5);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);
    EXPECT_EQ(gametest::runningLayer<MatchCard>(host()), view.game);
    ASSERT_TRUE(waitForGate(view));
    host().tap(gametest::worldPosition(*view.home));
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 1);
    host().advance(0.45);
    ASSERT_FALSE(host().scene()->children().empty());
    EXPECT_EQ(host().scene()->children().front()->className(), "LevelScreen");
}

}  // namespace
