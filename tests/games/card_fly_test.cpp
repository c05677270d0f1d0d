// The card review: its cards, the order and meaning of the random draws of a throw, the tap test and the flip,
// and the throw loop when no card is free.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/actions.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "shell/screen_layout.h"
#include "tests/support/layout_check.h"

namespace {

using gametest::HeadlessFixture;

// Runs the review scene headless on a virtual clock and judges it from outside, by its cards'
// actions, positions and looks and by the sound effects played. A card counts as flying while it
// carries an action tagged kFlight, so tests choose a card's state by swapping its actions: a
// tagged delay makes it hover, an untagged one makes it busy, and none leaves it idle. The order
// is start() first, then mark() before a touch, then the effects since that mark. Random draws and
// phone values must be set before start(), because the first throw is already made when it
// returns.
constexpr int kFlight = CardFly::kFlightTag;

// The pointers are borrowed from the review's own cards and keep the order of cards(). front()
// needs at least one card in the air, so call it while a throw is running.
std::vector<engine::Sprite*> flyingCards(const CardFly& review) {
    std::vector<engine::Sprite*> out;
    for (const engine::Ref<engine::Sprite>& card : review.cards()) {
        if (card->actionByTag(kFlight) != nullptr) {
            out.push_back(card.get());
        }
    }
    return out;
}

// Searches the direct children and returns the first ColorLayer, or null when there is none, so
// the caller checks the result.
engine::ColorLayer* dimmerOf(const CardFly& review) {
    for (const engine::Ref<engine::Node>& child : review.children()) {
        if (auto* layer = dynamic_cast<engine::ColorLayer*>(child.get())) {
            return layer;
        }
    }
    return nullptr;
}

/// Keeps a card busy with an untagged action: neither idle nor flying.
void keepBusy(engine::Sprite& card) {
    // Removes a running flight first; with the tagged action left in place the card would still
    // count as flying.
    card.stopAllActions();
    card.runAction(engine::DelayTime::create(1000.0F));
}

// Inheriting the base constructors lets CardThrowTest hand over a window size, while plain TEST_F
// cases use the default one.
class CardFlyTest : public HeadlessFixture {
protected:
    using HeadlessFixture::HeadlessFixture;

    // The null check is an EXPECT because gtest's ASSERT macros need a function that returns void,
    // and this one returns a reference.
    CardFly& start() {
        engine::Director::instance().runScene(CardFly::createScene());
        auto* review = gametest::runningLayer<CardFly>(host());
        EXPECT_NE(review, nullptr);
        return *review;
    }
    /// Finger down on a layer point; the touch is delivered before the frame moves anything.
    void touchDownAt(const CardFly& review, engine::Vec2 point) {
        // Card positions are in layer coordinates while the host takes world points, hence the
        // conversion. Press and release each get their own frame, so one call moves the clock on
        // by two frames.
        host().touchDown(review.convertToWorldSpace(point));
        host().stepFrame();
        host().touchUp(review.convertToWorldSpace(point));
        host().stepFrame();
    }
};

TEST_F(CardFlyTest, HoldsTheLevelsTwelveCardsAndThrowsOneAtOnceUnderAClearDimmer) {
    CardFly& review = start();
    host().stepFrame();
    ASSERT_EQ(review.cards().size(), 12U);
    std::set<int> tags;
    for (const engine::Ref<engine::Sprite>& card : review.cards()) {
        tags.insert(card->tag());
        // Each card has one child, its object picture, and the card's tag is the number in that
        // picture's file name. The set below then shows that the twelve tags are 1 to 12 without a
        // repeat.
        ASSERT_EQ(card->children().size(), 1U);
        EXPECT_EQ(card->children().front()->fileName(), "Level_2_Obj_" + std::to_string(card->tag()) + ".png");
    }
    EXPECT_EQ(tags, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(flyingCards(review).size(), 1U);
    engine::ColorLayer* dimmer = dimmerOf(review);
    ASSERT_NE(dimmer, nullptr);
    // One frame in, the dimmer has hardly begun to fade in; a second later it rests at 180, so it
    // stays partly see-through.
    EXPECT_LT(dimmer->opacity(), 10);
    EXPECT_FLOAT_EQ(dimmer->scaleX(), 2.0F);
    host().advance(1.0);
    EXPECT_EQ(dimmer->opacity(), 180);
}

/// The throw's draws, one per role, on each window shape: start and landing x spread over 150 - p to
/// (874 | 618) + p.
struct ThrowCase {
    const char* name;
    engine::Size window;
    float posChange;
    float low;
    float high;
    float restY;  // where throws start and land
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class CardThrowTest : public CardFlyTest, public ::testing::WithParamInterface<ThrowCase> {
protected:
    // gtest sets the parameter before it builds the fixture, so GetParam() can already choose the
    // window here.
    CardThrowTest() : CardFlyTest(GetParam().window) {}
};

TEST_P(CardThrowTest, EachDrawSetsItsPartOfTheThrowInOrder) {
    const ThrowCase& c = GetParam();
    ASSERT_FLOAT_EQ(phonePosChange, c.posChange);  // the window's adaptation
    // Three draws for the cards' shuffle and three for the idle list's (r % 12 == 0: two passes and the draw
    // that stops), then the throw's own r1..r8; the last value repeats for every later draw.
    engine::setRandomSource(engine::scriptedRandom({0, 0, 0, 0, 0, 0,
                                                    /*r1 pick*/ 0,
                                                    /*r2 start x*/ 0,
                                                    /*r3 scale*/ 0xFFFFFFFFU,
                                                    /*r4 duration*/ 0,
                                                    /*r5 landing x*/ 0xFFFFFFFFU,
                                                    /*r6 turn*/ 0x80000000U,
                                                    /*r7 direction*/ 1,
                                                    /*r8 next throw*/ 0x80000000U}));
    CardFly& review = start();
    std::vector<engine::Sprite*> flying = flyingCards(review);
    ASSERT_EQ(flying.size(), 1U);
    engine::Sprite& card = *flying.front();
    EXPECT_FLOAT_EQ(card.position().x, c.low);
    EXPECT_FLOAT_EQ(card.position().y, c.restY);
    EXPECT_FLOAT_EQ(card.scaleX(), 0.9F);
    EXPECT_FLOAT_EQ(card.scaleY(), 0.9F);
    // Duration 2.5 s; the next throw 2.0 s after the first.
    host().advanceTo(1.95);
    EXPECT_EQ(flyingCards(review).size(), 1U);
    EXPECT_GT(card.position().y, 0.0F) << "the arc goes up into the screen";
    host().advanceTo(2.05);
    EXPECT_EQ(flyingCards(review).size(), 2U);
    host().advanceTo(2.45);
    EXPECT_NE(card.actionByTag(kFlight), nullptr);
    host().advanceTo(2.55);
    EXPECT_EQ(card.actionByTag(kFlight), nullptr);
    EXPECT_NEAR(card.position().x, c.high, 0.01F);
    EXPECT_FLOAT_EQ(card.position().y, c.restY);
    EXPECT_NEAR(card.rotation(), -225.0F, 0.01F) << "90 + 270 * 0.5, turned the other way by the odd r7";
}

INSTANTIATE_TEST_SUITE_P(Windows, CardThrowTest,
                         ::testing::Values(ThrowCase{"Tablet", {1024, 768}, 0.0F, 150.0F, 874.0F, -250.0F},
                                           ThrowCase{"WidePhone", {1920, 1080}, 128.0F, 22.0F, 1002.0F, -250.0F},
                                           ThrowCase{"TallTablet", {768, 1024}, 0.0F, 150.0F, 618.0F, -250.0F},
                                           // On portrait phones the extra room lies below: the throws start lower.
                                           ThrowCase{"TallPhone", {1080, 1920}, 128.0F, 150.0F, 618.0F, -378.0F}),
                         [](const ::testing::TestParamInfo<ThrowCase>& p) { return std::string(p.param.name); });

TEST_F(CardFlyTest, TappedFlyingCardSpeaksFlipsAndDropsOutOfSight) {
    CardFly& review = start();
    host().advance(0.6);
    engine::Sprite& card = *flyingCards(review).front();
    // Read before the tap, since the flip changes scaleX; the last check needs the value from
    // before it.
    const float scale = card.scaleX();
    const std::size_t before = mark();
    touchDownAt(review, card.position());
    const std::vector<std::string> played = gametest::effectsSince(audio(), before);
    ASSERT_EQ(played.size(), 3U);
    EXPECT_EQ(played[0], "TapItem.mp3");
    EXPECT_EQ(played[1], "Lang_1_Level_2_" + std::to_string(card.tag()) + ".mp3");
    EXPECT_TRUE(played[2] == "Sparkle_1.mp3" || played[2] == "Sparkle_2.mp3") << played[2];
    // The tap removes the flight itself, which is why the second tap below finds no flying card at
    // the same place.
    EXPECT_EQ(card.actionByTag(kFlight), nullptr);

    // A tap while it flips does nothing.
    const std::size_t during = mark();
    touchDownAt(review, card.position());
    EXPECT_TRUE(gametest::effectsSince(audio(), during).empty());

    host().advance(0.3);
    EXPECT_EQ(card.fileName(), "FlashCard_2.png");
    EXPECT_EQ(card.children().front()->opacity(), 0);
    host().advance(0.5);
    // With no action left the card is idle again and can be picked for a later throw, although it
    // is still back side up and transparent.
    EXPECT_EQ(card.numberOfRunningActions(), 0);
    EXPECT_EQ(card.position(), (engine::Vec2{0, -250}));
    EXPECT_EQ(card.opacity(), 0);
    EXPECT_FLOAT_EQ(card.scaleX(), scale);
}

TEST_F(CardFlyTest, ACardThatIsNotFlyingIgnoresTapsInsideItsOutline) {
    CardFly& review = start();
    host().stepFrame();
    engine::Sprite* flying = flyingCards(review).front();
    engine::Sprite* idle = nullptr;
    for (const engine::Ref<engine::Sprite>& card : review.cards()) {
        if (card.get() != flying) {
            idle = card.get();
            break;
        }
    }
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->numberOfRunningActions(), 0);
    // Bring it into view, far from the flying one, without giving it a flight.
    const engine::Vec2 spot{flying->position().x < 512.0F ? 850.0F : 170.0F, 500.0F};
    idle->setPosition(spot);
    idle->setScale(0.9F);
    const std::size_t before = mark();
    touchDownAt(review, spot);
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(idle->position(), spot);
}

TEST_F(CardFlyTest, OfTwoOverlappingFlyingCardsOnlyTheEarlierReacts) {
    CardFly& review = start();
    host().stepFrame();
    // The rank is the place in cards(), 3 before 8. The loop below treats both alike, so their
    // order in the list is what can decide the tap.
    engine::Sprite& earlier = *review.cards()[3];
    engine::Sprite& later = *review.cards()[8];
    const engine::Vec2 spot{512, 400};
    for (engine::Sprite* card : {&earlier, &later}) {
        // Either card may be the one thrown at the start, so its real flight is dropped before the
        // hover takes over the tag.
        card->stopAllActions();
        card->setPosition(spot);
        card->setScale(0.7F);
        engine::Ref<engine::Action> hover = engine::DelayTime::create(100.0F);
        hover->setTag(kFlight);  // in the air, standing still under the finger
        card->runAction(hover);
    }
    const std::size_t before = mark();
    touchDownAt(review, spot + engine::Vec2{2, 2});
    EXPECT_EQ(gametest::effectCount(audio(), "Lang_1_Level_2_" + std::to_string(earlier.tag()) + ".mp3", before), 1);
    EXPECT_EQ(gametest::effectCount(audio(), "Lang_1_Level_2_" + std::to_string(later.tag()) + ".mp3", before), 0);
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 1);
    EXPECT_NE(later.actionByTag(kFlight), nullptr);
}

TEST_F(CardFlyTest, ATapJustOutsideTheRadiusMisses) {
    CardFly& review = start();
    host().stepFrame();
    engine::Sprite& card = *review.cards()[5];
    card.stopAllActions();
    card.setPosition({512, 400});
    card.setScale(0.6F);
    engine::Ref<engine::Action> hover = engine::DelayTime::create(100.0F);
    hover->setTag(kFlight);
    card.runAction(hover);
    // The reach is half the card's scaled width, so a card drawn smaller has a smaller target. The
    // two taps lie one unit outside and one unit inside it.
    const float radius = 0.6F * card.contentSize().width * 0.5F;
    const std::size_t before = mark();
    // The miss comes first because it leaves the card hovering; a hit would end the flight and the
    // second tap would have nothing to meet. Both counts use the same mark, so the 1 belongs to
    // the second tap.
    touchDownAt(review, {512.0F + radius + 1.0F, 400.0F});
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 0);
    touchDownAt(review, {512.0F + radius - 1.0F, 400.0F});
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 1);
}

TEST_F(CardFlyTest, WithNoIdleCardTheThrowIsSkippedAndTheLoopGoesOn) {
    CardFly& review = start();
    host().stepFrame();
    // The card already in the air is made busy too, which ends its flight and leaves none idle.
    for (const engine::Ref<engine::Sprite>& card : review.cards()) {
        keepBusy(*card);
    }
    host().advance(6.0);  // at least two throw times pass with nothing to throw
    EXPECT_TRUE(flyingCards(review).empty());
    // Free one card: the next throw takes it.
    engine::Sprite& freed = *review.cards()[4];
    // Without actions this card is the one idle card, so the next throw has a single choice and
    // the result does not depend on the random pick.
    freed.stopAllActions();
    freed.setPosition({0, -250});
    host().advance(2.6);
    ASSERT_EQ(flyingCards(review).size(), 1U);
    EXPECT_EQ(flyingCards(review).front(), &freed);
}

TEST_F(CardFlyTest, AFlippedCardIsThrownAgainFaceUp) {
    CardFly& review = start();
    host().advance(0.6);
    engine::Sprite& card = *flyingCards(review).front();
    touchDownAt(review, card.position());
    host().advance(0.8);  // flipped and idle below the screen
    ASSERT_EQ(card.numberOfRunningActions(), 0);
    // With the other eleven busy, the next throw must take the flipped card.
    for (const engine::Ref<engine::Sprite>& other : review.cards()) {
        if (other.get() != &card) {
            keepBusy(*other);
        }
    }
    host().advance(2.6);
    ASSERT_NE(card.actionByTag(kFlight), nullptr);
    // The flip left the back showing and both the card and its picture at opacity 0; the throw has
    // to undo all three, or the card would fly unseen or blank.
    EXPECT_EQ(card.fileName(), "FlashCard_1.png");
    EXPECT_EQ(card.opacity(), 255);
    EXPECT_EQ(card.children().front()->opacity(), 255);
}

/// A minute of review in every window shape, over a game layer scaled as on a phone: every flying card whose
/// centre is within the screen's height is on screen, and no card at rest shows.
class ReviewShapeTest : public HeadlessFixture, public ::testing::WithParamInterface<layoutcheck::WindowShape> {
protected:
    ReviewShapeTest() : HeadlessFixture(GetParam().pixels) {}
};

TEST_P(ReviewShapeTest, FlyingCardsStayOnScreenAndRestingCardsOutOfSight) {
    const engine::Size pixels = GetParam().pixels;
    const float ratio = std::min(pixels.width, pixels.height) / std::max(pixels.width, pixels.height);
    isPhone = ratio < 0.75F;
    phoneScale = isPhone ? ratio / 0.75F : 1.0F;
    phonePosChange = isPhone ? (1024.0F - 1024.0F * phoneScale) * 0.5F : 0.0F;
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    engine::Ref<engine::Layer> game = engine::Layer::create();
    screenlayout::applyPhoneScale(*game);  // as the game frame scales its layer
    scene->addChild(game);
    engine::Ref<CardFly> review = CardFly::create();
    game->addChild(review, 10);
    engine::Director::instance().runScene(scene);
    const engine::Size design = engine::Director::instance().winSize();
    int samples = 0;
    std::vector<std::string> sideFaults;
    std::vector<std::string> showingAtRest;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        host().stepFrame();
        if (frame % 8 != 0) {
            continue;
        }
        for (const engine::Ref<engine::Sprite>& card : review->cards()) {
            const engine::Rect box = layoutcheck::worldBox(*card);
            const bool flying = card->actionByTag(kFlight) != nullptr;
            samples += flying ? 1 : 0;
            if (flying && box.midY() >= 0.0F && box.midY() <= design.height &&
                (box.minX() < -0.5F || box.maxX() > design.width + 0.5F)) {
                sideFaults.push_back("flying card at x " + std::to_string(box.minX()) + ".." +
                                     std::to_string(box.maxX()));
            }
            if (!flying && card->numberOfRunningActions() == 0 && card->opacity() > 0 && box.maxY() > 0.0F) {
                showingAtRest.push_back("resting card shows at y " + std::to_string(box.maxY()));
            }
        }
    }
    EXPECT_GT(samples, 100);
    EXPECT_TRUE(sideFaults.empty()) << sideFaults.size() << " of " << samples << ", first: " << sideFaults.front();
    EXPECT_TRUE(showingAtRest.empty()) << showingAtRest.size() << ", first: " << showingAtRest.front();
    const std::vector<std::string> layout = layoutcheck::checkLayout(*scene, design);
    EXPECT_TRUE(layout.empty()) << layout.front();
}

INSTANTIATE_TEST_SUITE_P(Windows, ReviewShapeTest, ::testing::ValuesIn(layoutcheck::windowShapes()),
                         [](const ::testing::TestParamInfo<layoutcheck::WindowShape>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
