// The odd-one-out game: its backdrop, deck and parked cards, the deal, the odd card's source over many seeds, whole
// games played by the scripted player in three window shapes, and the edge cases of taps, hint and input gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "games/OddItems.h"
#include "shell/shuffle.h"
#include "tests/support/players/odd_player.h"

namespace {

using gametest::HeadlessFixture;
using gametest::voiceOf;

/// The odd-one-out game's pieces as a player sees them.
struct OddView {
    // These pointers own nothing. They point into one running scene, so after a scene change the
    // view must be read again with readOdd().
    OddItems* game = nullptr;
    std::vector<engine::Sprite*> cards;  // FlashCard sprites in creation (grid) order
    engine::Sprite* home = nullptr;
    engine::Sprite* hint = nullptr;
    engine::Sprite* replay = nullptr;
    engine::Sprite* next = nullptr;

    // Looks by tag, not by position, because the odd card's slot changes from deal to deal. The
    // result is null while no card carries the tag, so tests call it after a deal and assert on
    // the result.
    [[nodiscard]] engine::Sprite* oddCard() const {
        for (engine::Sprite* card : cards) {
            if (card->tag() == OddItems::kOddTag) {
                return card;
            }
        }
        return nullptr;
    }
    // Returns the first level card in grid order. Any one will do for a wrong tap, since three of
    // the four cards in a deal carry this tag.
    [[nodiscard]] engine::Sprite* levelCard() const {
        for (engine::Sprite* card : cards) {
            if (card->tag() == OddItems::kLevelTag) {
                return card;
            }
        }
        return nullptr;
    }
};

// Sorts the layer's direct children by the file each sprite shows at the moment. Anything that is
// not a sprite is skipped, and a button that is not found stays null.
OddView readOdd(OddItems& game) {
    OddView view;
    view.game = &game;
    for (const engine::Ref<engine::Node>& child : game.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite == nullptr) {
            continue;
        }
        const std::string& file = sprite->fileName();
        // A card swaps its file when it turns over, so both names are accepted and the cards are
        // found whichever side is up.
        if (file == "FlashCard_1.png" || file == "FlashCard_2.png") {
            view.cards.push_back(sprite);
        } else if (file == "Button_Home.png") {
            view.home = sprite;
        } else if (file == "Button_Hint.png") {
            view.hint = sprite;
        } else if (file == "Button_RePlay.png") {
            view.replay = sprite;
        } else if (file == "Button_Next.png") {
            view.next = sprite;
        }
    }
    return view;
}

// Builds the file name of one picture: pictureName(2, 5) gives "Level_2_Obj_5.png".
std::string pictureName(int level, int object) {
    return "Level_" + std::to_string(level) + "_Obj_" + std::to_string(object) + ".png";
}

class OddItemsTest : public HeadlessFixture {
protected:
    using HeadlessFixture::HeadlessFixture;

    // Runs the scene and steps one frame before looking for the layer. The null check is an EXPECT
    // because a function that returns a value cannot use ASSERT. On failure the view comes back
    // with null pointers and no cards.
    OddView start() {
        engine::Director::instance().runScene(OddItems::createScene());
        host().stepFrame();
        auto* game = gametest::runningLayer<OddItems>(host());
        EXPECT_NE(game, nullptr);
        return game != nullptr ? readOdd(*game) : OddView{};
    }
    // The Home button's opacity is the tests' window on the input gate: 255 means open, 254
    // closed. The limit counts the host's own seconds, and an open gate returns at once without
    // stepping a frame.
    bool waitForGate(const OddView& view, double limit = 3.0) {
        const double end = host().time() + limit;
        while (view.home->opacity() != 255 && host().time() < end) {
            host().stepFrame();
        }
        // Reads the opacity again instead of the clock, so a gate that opens in the very last
        // frame still counts.
        return view.home->opacity() == 255;
    }
    /// Starts a game and waits until the first deal is shown and input is open.
    OddView startAndOpen() {
        OddView view = start();
        EXPECT_TRUE(waitForGate(view));
        host().advance(0.05);  // the last card finishes turning 0.03 s after the gate opens
        return view;
    }
};

TEST_F(OddItemsTest, BuildsOneColourBackdropADeckOfTwoShufflesAndFourParkedBacks) {
    // The mark is taken before the scene exists, so the intro that plays during the start falls
    // inside the window.
    const std::size_t before = mark();
    const OddView view = start();
    const std::vector<std::string> played = gametest::effectsSince(audio(), before);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "Lang_1_Level_5_Intro.mp3");

    int colourLayers = 0;
    for (const engine::Ref<engine::Node>& child : view.game->children()) {
        if (child->kind() == "ColorLayer") {
            ++colourLayers;
            EXPECT_FLOAT_EQ(child->scaleX(), 2.0F);
            EXPECT_FLOAT_EQ(child->scaleY(), 2.0F);
        }
    }
    EXPECT_EQ(colourLayers, 1);

    const std::deque<int>& deck = view.game->deck();
    ASSERT_EQ(deck.size(), 24U);
    // Each half is sorted and compared with 1 to 12 on its own. Sorting all 24 together would also
    // accept a deck with an object twice in one half and missing from the other.
    for (std::ptrdiff_t half = 0; half < 2; ++half) {
        // Half 0 covers deck positions 0 to 11 and half 1 covers 12 to 23. The copy is sorted, so
        // the game's own deck keeps its order.
        std::vector<int> part(deck.begin() + 12 * half, deck.begin() + 12 * (half + 1));
        std::sort(part.begin(), part.end());
        for (int n = 1; n <= 12; ++n) {
            EXPECT_EQ(part[static_cast<std::size_t>(n - 1)], n) << "half " << half;
        }
    }

    ASSERT_EQ(view.cards.size(), 4U);
    for (engine::Sprite* card : view.cards) {
        // Before the first deal a card is a bare back: no picture child yet, and parked far
        // outside the screen.
        EXPECT_EQ(card->fileName(), "FlashCard_2.png");
        EXPECT_TRUE(card->children().empty());
        EXPECT_EQ(card->position(), (engine::Vec2{100000, 100000}));
        EXPECT_EQ(card->localZOrder(), 0);
    }
    EXPECT_EQ(view.home->opacity(), 254);
}

TEST_F(OddItemsTest, TheDealRisesInSlotOrderAndTheLevelCardsTakeTheDeckInThatOrder) {
    const OddView view = start();
    // A copy, because the deal takes its numbers off the game's deck and they are needed below to
    // check the pictures.
    const std::deque<int> deckBefore = view.game->deck();
    const std::size_t before = mark();
    host().advanceTo(1.0);
    // The first deal starts within the frame that reaches 1.0 s.
    while (view.cards[0]->position().y > 10000.0F) {
        host().stepFrame();
    }
    const double dealt = now();
    for (int j = 0; j < 4; ++j) {
        const engine::Vec2 slot = OddItems::slot(j);
        // Every card starts 800 below its slot. In a landscape window slot 0 is at (362, 534), so
        // its card starts at y = -266 and rises from there.
        EXPECT_EQ(view.cards[static_cast<std::size_t>(j)]->position(), (engine::Vec2{slot.x, slot.y - 800.0F}));
        EXPECT_FLOAT_EQ(view.cards[static_cast<std::size_t>(j)]->scaleX(), 1.3F);
    }
    host().advance(0.95);
    EXPECT_EQ(view.home->opacity(), 254) << "input opens 1.02 s after the deal";
    // The four cards enter one after another, about 0.1 s apart, and each entry has its own sound.
    // The gaps between those sounds therefore show the stagger of the deal.
    const std::vector<double> entries = effectTimes("EntryExit.mp3");
    ASSERT_EQ(entries.size(), 4U);
    for (std::size_t j = 1; j < entries.size(); ++j) {
        EXPECT_NEAR(entries[j] - entries[j - 1], 0.1, 0.02);
    }
    EXPECT_GE(gametest::effectsSince(audio(), before).size(), 4U);
    // 0.95 s have passed since the deal, so a limit of 0.2 s reaches 1.15 s, enough for a gate due
    // at 1.02 s but not for one that is badly late.
    ASSERT_TRUE(waitForGate(view, 0.2));
    EXPECT_NEAR(now() - dealt, 1.02, 0.02);
    host().advance(0.05);

    // Moves on only for level cards, because the odd card takes no number from the deck. With the
    // odd card in slot 1, slots 0, 2 and 3 show deckBefore[0], [1] and [2].
    std::size_t next = 0;
    int odd = 0;
    for (int j = 0; j < 4; ++j) {
        engine::Sprite* card = view.cards[static_cast<std::size_t>(j)];
        EXPECT_EQ(card->position(), OddItems::slot(j));
        EXPECT_FLOAT_EQ(card->scaleX(), 1.3F);
        EXPECT_EQ(card->fileName(), "FlashCard_1.png");
        ASSERT_EQ(card->children().size(), 1U);
        const std::string& picture = card->children().front()->fileName();
        if (card->tag() == OddItems::kOddTag) {
            ++odd;
            EXPECT_EQ(picture, pictureName(view.game->oddLevel(), view.game->oddObject()));
        } else {
            EXPECT_EQ(card->tag(), OddItems::kLevelTag);
            EXPECT_EQ(picture, pictureName(2, deckBefore[next++]));
        }
    }
    EXPECT_EQ(odd, 1);
    // Three level cards leave the deck per deal: 24 - 3 = 21.
    EXPECT_EQ(view.game->deck().size(), 21U);
}

TEST_F(OddItemsTest, TheOddLevelComesFromItsShuffleThenTheObjectAndTheSlotFromTwoDrawsInThatOrder) {
    const OddView view = start();
    // Nothing draws between construction and the first deal. Two shuffle passes for the level list (three draws of 0),
    // then r1 = 17 and r2 = 6.
    std::mt19937 replay = shuffleRandomEngine();
    // The candidates for the odd card when level 2 is played: 1 to 12 without 2. Level 13 is not
    // among them.
    std::vector<int> levels{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Both passes must run on the same copied engine, as the second continues from the state the
    // first one leaves. The copy was taken before the deal, so the game's engine still stands at
    // the same starting point and gives the same order.
    std::shuffle(levels.begin(), levels.end(), replay);
    std::shuffle(levels.begin(), levels.end(), replay);
    // Must be installed before the frame that deals, or the deal would draw from the former
    // source.
    engine::setRandomSource(engine::scriptedRandom({0, 0, 0, 17, 6}));
    while (view.cards[0]->position().y > 10000.0F) {
        host().stepFrame();
    }
    EXPECT_EQ(view.game->oddLevel(), levels.front());
    // 17 % 12 + 1 is object 6, and 6 % 4 below is slot 2. Drawn in the opposite order the same
    // numbers would give object 7 and slot 1, so the test notices a swap.
    EXPECT_EQ(view.game->oddObject(), 17 % 12 + 1);
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(view.cards[j]->tag(), j == 6 % 4 ? OddItems::kOddTag : OddItems::kLevelTag) << "slot " << j;
    }
}

/// A tapped card and the sounds that tap played.
TEST_F(OddItemsTest, WrongTapsEachBuzzAndTwitchOnlyThatCardAndLeaveInputOpen) {
    const OddView view = startAndOpen();
    engine::Sprite* wrong = view.levelCard();
    ASSERT_NE(wrong, nullptr);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A new mark for each attempt, so every wrong tap has to produce exactly its own two
        // sounds.
        const std::size_t before = mark();
        // Only the press is sent before the sounds are checked, which shows that the card answers
        // to the finger going down and not to its release.
        host().touchDown(gametest::worldPosition(*wrong));
        host().stepFrame();
        EXPECT_EQ(gametest::effectsSince(audio(), before), (std::vector<std::string>{"TapItem.mp3", "WrongPut.mp3"}))
            << "attempt " << attempt;
        host().touchUp(gametest::worldPosition(*wrong));
        host().advance(0.12);
        // 0.12 s after the release the card is close to the low point of its twitch, 0.05 under
        // its resting scale of 1.3.
        EXPECT_NEAR(wrong->scaleX(), 1.25F, 0.01F);
        for (engine::Sprite* card : view.cards) {
            if (card != wrong) {
                EXPECT_FLOAT_EQ(card->scaleX(), 1.3F);
                EXPECT_EQ(card->color(), (engine::Rgb{255, 255, 255}));
            }
        }
        EXPECT_EQ(view.home->opacity(), 255);
        // Lets the twitch run out. The scale must be back at exactly 1.3, so that the next attempt
        // starts from rest and repeated taps do not shrink the card bit by bit.
        host().advance(0.2);
        EXPECT_FLOAT_EQ(wrong->scaleX(), 1.3F);
    }
    EXPECT_EQ(view.game->deck().size(), 21U) << "no new deal";
}

TEST_F(OddItemsTest, TheOddTapSpeaksTheOtherLevelGreysTheOthersAndIgnoresFurtherTaps) {
    const OddView view = startAndOpen();
    engine::Sprite* odd = view.oddCard();
    ASSERT_NE(odd, nullptr);
    const std::size_t before = mark();
    tapNode(*odd);
    const std::vector<std::string> played = gametest::effectsSince(audio(), before);
    // An ASSERT, because the lines below read entries 0 to 2 and a shorter list would be read past
    // its end.
    ASSERT_GE(played.size(), 3U);
    EXPECT_EQ(played[0], "TapItem.mp3");
    EXPECT_EQ(played[1], voiceOf(view.game->oddLevel(), view.game->oddObject()));
    EXPECT_NE(view.game->oddLevel(), 2);
    // Either of two sparkle sounds may follow the voice, so the test accepts both.
    EXPECT_TRUE(played[2] == "Sparkle_1.mp3" || played[2] == "Sparkle_2.mp3") << played[2];
    // The right answer closes the gate at once, in contrast to a wrong tap, which leaves it at
    // 255.
    EXPECT_EQ(view.home->opacity(), 254);

    host().advance(0.3);
    EXPECT_FLOAT_EQ(odd->scaleX(), 1.35F);
    for (engine::Sprite* card : view.cards) {
        if (card == odd) {
            EXPECT_EQ(card->color(), (engine::Rgb{255, 255, 255}));
            continue;
        }
        EXPECT_EQ(card->color(), (engine::Rgb{200, 200, 200}));
        // The picture is a child sprite with a colour value of its own, so greying the card alone
        // would not satisfy this.
        EXPECT_EQ(card->children().front()->color(), (engine::Rgb{200, 200, 200})) << "its picture too";
    }
    // Taps on every card until the next deal reach nothing.
    const std::size_t afterAnswer = mark();
    const std::vector<engine::Vec2> places{OddItems::slot(0), OddItems::slot(1), OddItems::slot(2), OddItems::slot(3)};
    // A touch is delivered before the frame's actions run, so one that starts while Home is at 254 meets a closed
    // gate.
    for (std::size_t i = 0; view.home->opacity() != 255 && now() < 10.0; ++i) {
        tapAt(view.game->convertToWorldSpace(places[i % places.size()]));
    }
    EXPECT_EQ(view.home->opacity(), 255);
    const std::vector<std::string> later = gametest::effectsSince(audio(), afterAnswer);
    EXPECT_EQ(std::count(later.begin(), later.end(), "TapItem.mp3"), 0);
    EXPECT_EQ(std::count(later.begin(), later.end(), "WrongPut.mp3"), 0);
    // These four sounds prove that the loop really lasted through a new deal, so the two zero
    // counts above are not just the result of a short wait.
    EXPECT_EQ(std::count(later.begin(), later.end(), "EntryExit.mp3"), 4) << "the next deal";
    EXPECT_EQ(view.game->deck().size(), 18U);
}

TEST_F(OddItemsTest, AnOddTapDuringTheHintPulseStopsItAndGrowsTheCard) {
    const OddView view = startAndOpen();
    engine::Sprite* odd = view.oddCard();
    ASSERT_NE(odd, nullptr);
    const std::size_t before = mark();
    tapNode(*view.hint);
    const std::vector<std::string> hinted = gametest::effectsSince(audio(), before);
    // Compares the whole list, so the hint may play nothing besides the button's click and the odd
    // card's name.
    EXPECT_EQ(hinted,
              (std::vector<std::string>{"TapButton.mp3", voiceOf(view.game->oddLevel(), view.game->oddObject())}));
    EXPECT_EQ(view.home->opacity(), 255) << "a hint leaves input open";
    host().advance(0.3);  // into the pulse's way back down
    // Both bounds are strict: the card must be between rest and peak, or the tap below would not
    // meet a running pulse.
    EXPECT_GT(odd->scaleX(), 1.3F);
    EXPECT_LT(odd->scaleX(), 1.35F);
    tapNode(*odd);
    host().advance(0.3);
    EXPECT_FLOAT_EQ(odd->scaleX(), 1.35F);
    // Waits beyond the time the pulse still had to run. A pulse that survived the tap would by now
    // have changed the scale.
    host().advance(0.4);
    EXPECT_FLOAT_EQ(odd->scaleX(), 1.35F) << "the pulse would have brought it back to 1.3";
}

TEST_F(OddItemsTest, TheHintPulsesTheOddCardTwiceAndASecondPressFallsThroughToTheCards) {
    const OddView view = startAndOpen();
    engine::Sprite* odd = view.oddCard();
    ASSERT_NE(odd, nullptr);
    tapNode(*view.hint);
    double peak = 0.0;
    int peaks = 0;
    // The loop compares each frame's scale with the one before. A peak is a drop straight after a
    // rise: 1.34, 1.35, 1.34 counts one peak and records 1.35.
    float last = odd->scaleX();
    bool rising = false;
    for (int frame = 0; frame < 70; ++frame) {
        host().stepFrame();
        const float s = odd->scaleX();
        if (rising && s < last) {
            ++peaks;
            // Keeps the higher of the peaks. The cast is needed because std::max takes two
            // arguments of one type and peak is a double.
            peak = std::max(peak, static_cast<double>(last));
        }
        // Updated after the test above, which needs the direction of the previous step. A frame
        // without change also ends a rise and is not counted as a peak.
        rising = s > last;
        last = s;
    }
    EXPECT_EQ(peaks, 2);
    EXPECT_NEAR(peak, 1.35, 0.01);
    EXPECT_FLOAT_EQ(odd->scaleX(), 1.3F);
    // Within 1.02 s of a press the Hint is inert; a press on it is a touch on no card.
    tapNode(*view.hint);
    // Set between the two presses, so the sounds of the first press, which does work, stay out of
    // the window.
    const std::size_t before = mark();
    tapNode(*view.hint);
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
}

TEST_F(OddItemsTest, TouchesWhileADealRisesAreIgnored) {
    const OddView view = start();
    // The first deal starts at about 1.0 s and its gate opens 1.02 s later, so at 1.2 s the cards
    // are on their way up.
    host().advanceTo(1.2);
    const std::size_t before = mark();
    for (int i = 0; view.home->opacity() != 255 && now() < 3.0; ++i) {
        tapAt(view.game->convertToWorldSpace(OddItems::slot(i % 4)));
    }
    const std::vector<std::string> played = gametest::effectsSince(audio(), before);
    // Counts the tap sound alone, because the deal's own entry sounds may fall into the same
    // window.
    EXPECT_EQ(std::count(played.begin(), played.end(), "TapItem.mp3"), 0);
}

TEST_F(OddItemsTest, CloseCardTurnsTheCardsToTheirBacksParksThemAndDealsASecondLater) {
    const OddView view = startAndOpen();
    tapNode(*view.oddCard());
    // The sum stops shortly before the next deal, about 2 s after the tap. Waiting much longer
    // would find the cards already out of parking again.
    host().advance(1.0 + 0.95);  // the answer's pause, then every card turned, faded and parked
    for (engine::Sprite* card : view.cards) {
        EXPECT_EQ(card->fileName(), "FlashCard_2.png");
        // The old picture must be gone, as the next deal gives each card a new one and a dealt
        // card has exactly one child.
        EXPECT_TRUE(card->children().empty());
        EXPECT_EQ(card->position(), (engine::Vec2{100000, 100000}));
        EXPECT_EQ(card->opacity(), 0);
    }
    host().advance(0.1);
    EXPECT_LT(view.cards[0]->position().y, 10000.0F) << "the next deal has started";
}

/// The grid is the same whatever phonePosChange is, and every card lies on screen in every window shape.
struct ShapeCase {
    const char* name;
    engine::Size window;
    bool phone;
    // The window's short side over its long side, divided by 0.75. For 1920 x 1080 that is 0.5625
    // / 0.75 = 0.75, and the tablet shapes use 1.
    float scale;
    // Half of what the scale takes from a length of 1024: (1024 - 1024 * 0.75) / 2 = 128. At scale
    // 1 it is 0.
    float posChange;
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Puts the window shapes on top of OddItemsTest, so start() and the gate helpers work here
// unchanged.
class OddItemsShapeTest : public gametest::ShapedGameTest<OddItemsTest, ShapeCase> {};

TEST_P(OddItemsShapeTest, TheGridIgnoresPhonePosChangeAndEveryCardIsOnScreen) {
    const OddView view = startAndOpen();
    const engine::Size design = engine::Director::instance().winSize();
    // The comparison is strict, so a design size with equal sides takes the portrait grid.
    const bool landscape = design.width > design.height;
    // Slots run left to right, upper row first. They are 300 apart and centred on (512, 384) in
    // landscape and (384, 512) in portrait: 512 - 150 = 362 and 384 + 150 = 534.
    const std::vector<engine::Vec2> expected =
        landscape ? std::vector<engine::Vec2>{{362, 534}, {662, 534}, {362, 234}, {662, 234}}
                  : std::vector<engine::Vec2>{{234, 662}, {534, 662}, {234, 362}, {534, 362}};
    const engine::Rect screen{{0, 0}, design};
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(view.cards[j]->position(), expected[j]) << "slot " << j;
        const engine::Rect box = gametest::worldBox(*view.cards[j]);
        EXPECT_GE(box.origin.x, screen.origin.x);
        EXPECT_GE(box.origin.y, screen.origin.y);
        EXPECT_LE(box.origin.x + box.size.width, design.width);
        EXPECT_LE(box.origin.y + box.size.height, design.height);
        // The cards must also keep clear of the two buttons in use during play, so that a tap
        // cannot belong to both.
        for (const engine::Sprite* button : {view.home, view.hint}) {
            EXPECT_FALSE(gametest::worldBox(*button).intersects(box)) << "slot " << j;
        }
    }
}

/// A 19.5:9 phone: phoneScale = (1080 / 2340) / 0.75, about 0.6154, and phonePosChange about 196.9.
constexpr float kWiderPhoneScale = 1080.0F / 2340.0F / 0.75F;
constexpr float kWiderPhonePosChange = (1024.0F - 1024.0F * kWiderPhoneScale) * 0.5F;

INSTANTIATE_TEST_SUITE_P(
    Windows, OddItemsShapeTest,
    ::testing::Values(ShapeCase{"Tablet", {1024, 768}, false, 1.0F, 0.0F},
                      ShapeCase{"WidePhone", {1920, 1080}, true, 0.75F, 128.0F},
                      ShapeCase{"WiderPhone", {2340, 1080}, true, kWiderPhoneScale, kWiderPhonePosChange},
                      ShapeCase{"TallTablet", {768, 1024}, false, 1.0F, 0.0F},
                      ShapeCase{"TallPhone", {1080, 1920}, true, 0.75F, 128.0F},
                      ShapeCase{"Square", {800, 800}, false, 1.0F, 0.0F}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

/// Whole games by the scripted player.
class OddGamePlayTest : public gametest::GameCaseTest<OddItemsTest> {
protected:
    /// Plays a whole game and checks every deal: one card of another level with its own voice, each of the
    /// level's objects twice per game and never twice in a deal.
    void playAndCheck() {
        // The ASSERTs below leave only this helper. The calling test goes on after a failure.
        const int level = GetParam().level;
        const players::OddGame game = players::playOddItems(host(), level);
        ASSERT_TRUE(game.failure.empty()) << game.failure;
        // Eight deals use up the deck: 24 numbers at three level cards per deal.
        ASSERT_EQ(game.deals.size(), 8U);
        std::map<int, int> shown;
        for (std::size_t d = 0; d < game.deals.size(); ++d) {
            const players::OddDeal& deal = game.deals[d];
            // Fresh for every deal, whereas the shown counts run through the whole game.
            std::set<int> inDeal;
            for (std::size_t j = 0; j < deal.cards.size(); ++j) {
                const players::SeenCard& card = deal.cards.at(j);
                if (static_cast<int>(j) == deal.oddSlot) {
                    EXPECT_EQ(card.tag, OddItems::kOddTag);
                    EXPECT_NE(card.level, 13);
                    ASSERT_GE(deal.effectsOfTap.size(), 2U);
                    EXPECT_EQ(deal.effectsOfTap[0], "TapItem.mp3");
                    EXPECT_EQ(deal.effectsOfTap[1], voiceOf(card.level, card.object)) << "deal " << d;
                    // The odd card stays out of both tallies. Its object number may equal that of
                    // a level card in the same deal, as the two pictures come from different
                    // levels.
                    continue;
                }
                EXPECT_EQ(card.tag, OddItems::kLevelTag);
                EXPECT_TRUE(inDeal.insert(card.object).second) << "object " << card.object << " twice in deal " << d;
                ++shown[card.object];
            }
        }
        // Together with the loop below this accounts for the whole deck: 12 objects, twice each,
        // make 24 level cards.
        ASSERT_EQ(shown.size(), 12U);
        for (const auto& [object, times] : shown) {
            EXPECT_EQ(times, 2) << "object " << object;
        }
    }
};

TEST_P(OddGamePlayTest, EightDealsThenReviewRePlayAndNextToTheMap) {
    // Not const, because the view is read again once RePlay has built a new game.
    OddView view = start();
    playAndCheck();
    EXPECT_EQ(gametest::effectCount(audio(), "ViewDone.mp3"), 1);
    EXPECT_EQ(view.hint->opacity(), 0);
    EXPECT_EQ(view.replay->opacity(), 255);
    EXPECT_EQ(view.next->opacity(), 255);
    EXPECT_EQ(gametest::countClass<CardFly>(view.game), 1U);
    for (engine::Sprite* card : view.cards) {
        EXPECT_EQ(card->position(), (engine::Vec2{100000, 100000}));
    }
    // The Hint is gone: a tap where it was does nothing.
    const std::size_t before = mark();
    tapNode(*view.hint);
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());

    host().tap(gametest::worldPosition(*view.replay));
    // Gives the scene change time to finish before the running layer is looked up.
    host().advance(0.45);
    auto* again = gametest::runningLayer<OddItems>(host());
    ASSERT_NE(again, nullptr);
    // view.game belongs to the scene that was left, so its address is compared but nothing is read
    // through it.
    EXPECT_NE(again, view.game);
    view = readOdd(*again);
    EXPECT_EQ(view.game->deck().size(), 24U);
    playAndCheck();
    // This is the new game's button, taken from the view that was read after RePlay.
    host().tap(gametest::worldPosition(*view.next));
    host().advance(0.45);
    engine::Scene* scene = host().scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->children().empty());
    EXPECT_EQ(scene->children().front()->className(), "LevelScreen");
    // Leaving for the map must not change the chosen level.
    EXPECT_EQ(whichLevel, GetParam().level);
}

// Level 13 is included because it is outside the odd card's sources of 1 to 12, so nothing has to
// be left out when it is played.
INSTANTIATE_TEST_SUITE_P(Windows, OddGamePlayTest,
                         ::testing::Values(gametest::GameCase{"TabletLevel2", {1024, 768}, 2, false, 1.0F, 0.0F},
                                           gametest::GameCase{"WidePhoneLevel7", {1920, 1080}, 7, true, 0.75F, 128.0F},
                                           gametest::GameCase{"TallTabletLevel13", {768, 1024}, 13, false, 1.0F, 0.0F}),
                         gametest::gameCaseName);

/// Many seeds, each a whole game on a level taken in turn: the odd card never comes from the level played or
/// from level 13, and every other level, every object and every slot turns up.
TEST_F(OddItemsTest, OverManySeedsTheOddCardComesFromEveryOtherLevelObjectAndSlot) {
    constexpr int kGames = 260;  // twenty games on each level
    // The pictures stay decoded from game to game: a scene change drops only textures nothing else holds.
    std::vector<engine::Ref<engine::Texture>> keep;
    // 13 levels with 12 objects each, 156 pictures in all, so no game in the loop has to decode
    // one again.
    for (int level = 1; level <= 13; ++level) {
        for (int object = 1; object <= 12; ++object) {
            keep.push_back(engine::TextureCache::instance().get(pictureName(level, object)));
        }
    }
    for (const char* file : {"FlashCard_1.png", "FlashCard_2.png", "Button_Home.png", "Button_Hint.png",
                             "Button_RePlay.png", "Button_Next.png"}) {
        keep.push_back(engine::TextureCache::instance().get(file));
    }
    // Keyed by the level played, with the set of levels its odd cards came from. Twenty games of
    // eight deals give 160 odd cards per key.
    std::map<int, std::set<int>> levelsPerPlayedLevel;
    std::set<int> objects;
    std::set<int> slots;
    // The engine is reset once, before the loop, and then runs on from game to game. With the
    // fixed seeds below every run of the test sees the same games.
    shuffleRandomEngine() = std::mt19937{};  // as at launch, whichever tests ran before
    for (int seed = 0; seed < kGames; ++seed) {
        // Seeds 0 to 12 play levels 1 to 13, and seed 13 starts again at level 1.
        const int level = seed % 13 + 1;
        // The level and the random source are set before the scene is created, since the deck is
        // already shuffled when the game is built.
        whichLevel = level;
        engine::setRandomSource(engine::seededRandom(static_cast<std::uint32_t>(1000 + seed)));
        engine::Director::instance().replaceScene(OddItems::createScene());
        host().stepFrame();
        const players::OddGame game = players::playOddItems(host(), level);
        // The message carries the number given to seededRandom, so a failing game can be repeated
        // alone.
        ASSERT_TRUE(game.failure.empty()) << "seed " << 1000 + seed << ": " << game.failure;
        ASSERT_EQ(game.deals.size(), 8U);
        for (const players::OddDeal& deal : game.deals) {
            const players::SeenCard& odd = deal.cards.at(static_cast<std::size_t>(deal.oddSlot));
            ASSERT_NE(odd.level, level) << "seed " << 1000 + seed;
            ASSERT_NE(odd.level, 13) << "seed " << 1000 + seed;
            ASSERT_EQ(odd.tag, OddItems::kOddTag);
            levelsPerPlayedLevel[level].insert(odd.level);
            objects.insert(odd.object);
            slots.insert(deal.oddSlot);
        }
    }
    for (int level = 1; level <= 13; ++level) {
        std::set<int> expected;
        for (int source = 1; source <= 12; ++source) {
            if (source != level) {
                expected.insert(source);
            }
        }
        // Comparing whole sets fails both for a source that never turned up and for one that
        // should not have. Level 2 expects eleven sources, level 13 all twelve.
        EXPECT_EQ(levelsPerPlayedLevel[level], expected) << "level " << level;
    }
    // Twelve different integers with 1 as the smallest and 12 as the largest can only be 1 to 12.
    EXPECT_EQ(objects.size(), 12U);
    EXPECT_EQ(*objects.begin(), 1);
    EXPECT_EQ(*objects.rbegin(), 12);
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
