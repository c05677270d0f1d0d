// The find game: the places of its objects on every level and in every window shape, the card, the tap rules
// and their edge cases, the hint, the timing of a find, and whole games played by the scripted player.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/director.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "games/FindItems.h"
#include "shell/scene_routes.h"
#include "shell/shuffle.h"
#include "tests/support/layout_check.h"
#include "tests/support/players/find_player.h"

namespace {

using gametest::HeadlessFixture;
using gametest::voiceOf;

// Plays the find game on a clock moved by hand: a test starts a level, taps a point, advances the
// time and reads the sprites, the remaining order and the effects played. start() sets the global
// whichLevel before it creates the scene, because the level is taken from there. waitForInput()
// takes a home button at full opacity as the sign that taps count, and tapLayer() returns the
// sounds of one tap, which tell a right find from a wrong one. Derived fixtures choose the window
// through their constructors. game_ points into the running scene and must be set again after a
// scene change.
class FindItemsTest : public HeadlessFixture {
protected:
    using HeadlessFixture::HeadlessFixture;

    /// Runs a new find game on `level` and steps one frame.
    FindItems* start(int level) {
        whichLevel = level;
        engine::Director::instance().runScene(FindItems::createScene());
        host().stepFrame();
        game_ = gametest::runningLayer<FindItems>(host());
        EXPECT_NE(game_, nullptr);
        return game_;
    }
    /// Starts a game and waits until the first card shows its object and input is open.
    FindItems* startAndOpen(int level) {
        start(level);
        EXPECT_TRUE(waitForInput());
        return game_;
    }
    // The limit is on the virtual clock, so a gate that stays shut ends the loop instead of
    // hanging the test. The opacity is read once more afterwards, so input that opens on the last
    // frame still counts.
    bool waitForInput(double limit = 3.0) {
        const double end = now() + limit;
        while (home()->opacity() != 255 && now() < end) {
            host().stepFrame();
        }
        return home()->opacity() == 255;
    }
    [[nodiscard]] engine::Sprite* object(int number) const { return players::findObject(*game_, number); }
    [[nodiscard]] engine::Sprite* card() const { return players::findCard(*game_); }
    [[nodiscard]] engine::Sprite* home() const { return button("Button_Home.png"); }
    [[nodiscard]] engine::Sprite* button(const std::string& file) const { return gametest::theSprite(*game_, file); }
    /// Taps a point given in the game layer's coordinates; returns the effects it played in that frame.
    std::vector<std::string> tapLayer(engine::Vec2 point) {
        const std::size_t before = mark();
        // Tests give points in the layer's coordinates and the host taps in world ones; without
        // the conversion a tap would miss wherever the layer is shifted or scaled.
        host().tap(game_->convertToWorldSpace(point));
        host().stepFrame();
        return gametest::effectsSince(audio(), before);
    }
    /// Some object other than the one asked for.
    [[nodiscard]] int otherThanAsked(bool lower) const {
        // Gives 1 or 12, the ends of the number range, and 0 when the asked object is already at
        // that end. With 5 asked, the lower one is 1 and the higher 12; with 1 asked there is no
        // lower one and the answer is 0.
        const int asked = game_->askedObject();
        return lower ? (asked == 1 ? 0 : 1) : (asked == 12 ? 0 : 12);
    }

    FindItems* game_ = nullptr;
};

// --- Places ------------------------------------------------------------------------------------------------

TEST_F(FindItemsTest, LevelOnePlacesItsTwelveObjectsExactlyAtTheirFixedPlaces) {
    const std::vector<findlayout::ObjectPose> expected{
        {934.19F, 513.02F, 0.8F},  {728.47F, 478.21F, 1.2F}, {350.8F, 429.06F, 0.6F},  {471.32F, 105.47F, 1.3F},
        {112.07F, 366.59F, 0.85F}, {171.18F, 81.92F, 1.0F},  {899.65F, 116.74F, 0.8F}, {344.66F, 281.6F, 1.0F},
        {619.47F, 233.47F, 1.0F},  {97.5F, 195.58F, 1.3F},   {697.76F, 80.9F, 1.0F},   {940.33F, 290.82F, 0.6F}};
    start(1);
    for (int n = 1; n <= 12; ++n) {
        const engine::Sprite* sprite = object(n);
        ASSERT_NE(sprite, nullptr) << n;
        const findlayout::ObjectPose& pose = expected[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(sprite->position(), (engine::Vec2{pose.x, pose.y})) << "object " << n;
        EXPECT_EQ(sprite->scaleX(), pose.scale) << "object " << n;
        EXPECT_EQ(sprite->scaleY(), pose.scale) << "object " << n;
        EXPECT_EQ(sprite->rotation(), 0.0F);
        EXPECT_EQ(sprite->anchorPoint(), (engine::Vec2{0.5F, 0.5F}));
        EXPECT_EQ(sprite->fileName(), "Level_1_Obj_" + std::to_string(n) + ".png");
    }
}

TEST_F(FindItemsTest, EveryLevelKeepsItsPlacesInsideTheBoundsAndUnknownLevelsHaveNone) {
    for (int level = 1; level <= 13; ++level) {
        whichLevel = level;
        const std::vector<findlayout::ObjectPose> poses = FindItems::getPoses();
        ASSERT_EQ(poses.size(), 12U) << "level " << level;
        for (std::size_t j = 0; j < poses.size(); ++j) {
            // The index starts at zero, so these are objects 7, 8, 11 and 12, whose places the
            // wide phone test checks by value.
            const bool edge = level == 9 && (j == 6 || j == 7 || j == 10 || j == 11);
            if (edge) {
                continue;  // measured from the screen edges
            }
            EXPECT_GE(poses[j].x, 70.62F) << "level " << level << " object " << j + 1;
            EXPECT_LE(poses[j].x, 944.17F) << "level " << level << " object " << j + 1;
            EXPECT_GE(poses[j].y, 53.25F) << "level " << level << " object " << j + 1;
            EXPECT_LE(poses[j].y, 636.93F) << "level " << level << " object " << j + 1;
            EXPECT_GE(poses[j].scale, 0.4F) << "level " << level << " object " << j + 1;
            EXPECT_LE(poses[j].scale, 1.65F) << "level " << level << " object " << j + 1;
            if (level == 5 || level == 10) {
                EXPECT_EQ(poses[j].scale, 1.0F) << "level " << level;
            }
        }
    }
    whichLevel = 6;
    const findlayout::ObjectPose first = FindItems::getPoses().front();
    EXPECT_EQ(first.x, 719.87F);
    EXPECT_EQ(first.y, 123.75F);
    EXPECT_EQ(first.scale, 1.65F);
    // Both neighbours of the range 1 to 13 and a negative number must give an empty list rather
    // than another level's places.
    for (const int level : {0, 14, -1}) {
        whichLevel = level;
        EXPECT_TRUE(FindItems::getPoses().empty()) << level;
    }
}

struct CardCase {
    const char* name;
    engine::Size window;
    int level;
    engine::Vec2 at;
};
// googletest calls this to print a parameter; without it a struct shows up as raw bytes in the
// output.
void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.name;
}

class FindCardPlaceTest : public FindItemsTest, public ::testing::WithParamInterface<CardCase> {
protected:
    // googletest sets the parameter before it builds the fixture, so GetParam can already choose
    // the window here, ahead of SetUp.
    FindCardPlaceTest() : FindItemsTest(GetParam().window) {}
};

TEST_P(FindCardPlaceTest, CardSitsOnItsPlaceAndShowsTheFirstObjectOfTheOrder) {
    startAndOpen(GetParam().level);
    const engine::Sprite* place = button("FlashCardPlace.png");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->position(), GetParam().at);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->position(), GetParam().at);
    EXPECT_EQ(card()->fileName(), "FlashCard_1.png");
    ASSERT_EQ(card()->children().size(), 1U);
    EXPECT_EQ(card()->children().front()->fileName(),
              "Level_" + std::to_string(GetParam().level) + "_Obj_" + std::to_string(game_->askedObject()) + ".png");
    EXPECT_EQ(game_->order().size(), 11U);
    // The asked object has already left the order, so 11 remain. With it put back and the list
    // sorted, the twelve must be 1 to 12 with no gap or repeat.
    std::vector<int> all = game_->order();
    all.push_back(game_->askedObject());
    std::sort(all.begin(), all.end());
    std::vector<int> oneToTwelve(12);
    std::iota(oneToTwelve.begin(), oneToTwelve.end(), 1);
    EXPECT_EQ(all, oneToTwelve);
}

// The place is centred and 125 below the top: 768 - 125 = 643 and 1024 - 125 = 899. Level 4 moves
// it 200 to the right, from 512 to 712 and from 384 to 584, the same distance in both windows.
INSTANTIATE_TEST_SUITE_P(Places, FindCardPlaceTest,
                         ::testing::Values(CardCase{"Landscape", {1024, 768}, 2, {512, 643}},
                                           CardCase{"LandscapeLevel4", {1024, 768}, 4, {712, 643}},
                                           CardCase{"Portrait", {768, 1024}, 2, {384, 899}},
                                           CardCase{"PortraitLevel4", {768, 1024}, 4, {584, 899}}),
                         [](const ::testing::TestParamInfo<CardCase>& p) { return std::string(p.param.name); });

TEST_F(FindItemsTest, TheOrderIsShuffledWithOneDrawAfterEachPass) {
    // r = 2, 2, 7: drawing after each pass stops after pass 2 (two draws); drawing before each pass would go on
    // to seven passes.
    int draws = 0;
    engine::setRandomSource([&draws, next = engine::scriptedRandom({0, 0, 5})]() {
        ++draws;
        return next();
    });
    // A copy of the shuffle engine, taken before the game is built. Shuffling twice with the copy
    // gives the expected order without moving the engine the game will use.
    std::mt19937 replay = shuffleRandomEngine();
    std::vector<int> expected(12);
    std::iota(expected.begin(), expected.end(), 1);
    std::shuffle(expected.begin(), expected.end(), replay);
    std::shuffle(expected.begin(), expected.end(), replay);

    whichLevel = 2;
    // The scene is created but not run, so no turn has begun: order() still holds twelve numbers
    // and no later draw is counted. The Ref keeps the game alive for the readings below.
    const engine::Ref<engine::Scene> scene = FindItems::createScene();
    EXPECT_EQ(draws, 2) << "the order's shuffle is the only draw while the game is built";
    auto* game = dynamic_cast<FindItems*>(scene->children().front().get());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->order(), expected);
    // Equal engine states show that the game shuffled with this engine and took nothing more from
    // it.
    EXPECT_TRUE(shuffleRandomEngine() == replay);
}

class FindOnWidePhoneTest : public FindItemsTest {
protected:
    FindOnWidePhoneTest() : FindItemsTest({1920, 1080}) {}
};

TEST_F(FindOnWidePhoneTest, ClothesLevelTurnsFourClothesAndKeepsTheEdgeOnesAtTheScreenEdges) {
    // The expected places at the edges are worked out from this value, so with a different one
    // they would mean nothing and the test stops here.
    ASSERT_EQ(phonePosChange, 128.0F);
    start(9);
    const std::vector<float> rotations{-85, -5, -75, 0, 0, -45, 0, 0, 0, 0, 0, 0};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(object(n)->rotation(), rotations[static_cast<std::size_t>(n - 1)]) << "object " << n;
        // Objects 7, 8 and 11 are anchored in the middle of their left side, so x tells where that
        // side starts; the others are placed by their centre.
        const bool fromLeft = n == 7 || n == 8 || n == 11;
        EXPECT_EQ(object(n)->anchorPoint(), (fromLeft ? engine::Vec2{0.0F, 0.5F} : engine::Vec2{0.5F, 0.5F})) << n;
    }
    // Gives x = -179.2. The negative value is meant: in this window the screen's left edge lies
    // left of the layer's zero, and the world-box checks below confirm that the object is in view.
    EXPECT_EQ(object(7)->position(), (engine::Vec2{-1.4F * 128.0F, 508.93F}));
    EXPECT_EQ(object(8)->position(), (engine::Vec2{-1.4F * 128.0F, 329.73F}));
    EXPECT_EQ(object(11)->position(), (engine::Vec2{-1.3F * 128.0F, 187.5F}));
    EXPECT_EQ(object(12)->position(), (engine::Vec2{128.0F + 989.0F, 278.53F}));
    EXPECT_EQ(object(11)->scaleX(), 2.5F);
    EXPECT_EQ(object(1)->position(), (engine::Vec2{817.15F, 435.37F}));
    // On the phone's screen the left-edge clothes stick in from the left edge and the shorts stay on screen.
    const engine::Rect screen{{0, 0}, {1024, 768}};
    for (const int n : {7, 8, 11}) {
        EXPECT_LT(layoutcheck::worldBox(*object(n)).minX(), 5.0F) << "object " << n;
        EXPECT_GT(layoutcheck::shareInside(layoutcheck::worldBox(*object(n)), screen), 0.85F) << "object " << n;
    }
    EXPECT_EQ(layoutcheck::shareInside(layoutcheck::worldBox(*object(12)), screen), 1.0F);
}

// --- Every object can be tapped, in every shape ---------------------------------------------------------------

struct ShapeLevel {
    layoutcheck::WindowShape shape;
    int level;
};
void PrintTo(const ShapeLevel& c, std::ostream* os) {
    *os << c.shape.name << " level " << c.level;
}
// Pairs each window shape with the levels 1 to 13, so every pair becomes a test of its own and a
// failure names both.
std::vector<ShapeLevel> everyShapeAndLevel() {
    std::vector<ShapeLevel> all;
    for (const layoutcheck::WindowShape& shape : layoutcheck::windowShapes()) {
        for (int level = 1; level <= 13; ++level) {
            all.push_back({shape, level});
        }
    }
    return all;
}

class FindEveryShapeTest : public FindItemsTest, public ::testing::WithParamInterface<ShapeLevel> {
protected:
    FindEveryShapeTest() : FindItemsTest(GetParam().shape.pixels) {}
};

TEST_P(FindEveryShapeTest, EachObjectHasAPointOnScreenThatTheTapRulesGiveToIt) {
    startAndOpen(GetParam().level);
    const engine::Size design = engine::Director::instance().winSize();
    const engine::Rect screen{{0, 0}, design};
    // The level picture is the first sprite showing it; tall phones add its mirror images above and below, and
    // together they cover the whole screen.
    const std::vector<engine::Sprite*> pictures =
        gametest::spritesShowing(*game_, "Level_BG_" + std::to_string(GetParam().level) + ".jpg");
    ASSERT_FALSE(pictures.empty());
    // Only the first copy counts as the level picture. The mirror images help to fill the screen,
    // but an object's tap point has to lie over this one.
    const engine::Rect picture = layoutcheck::worldBox(*pictures.front());
    float bottom = picture.minY();
    float top = picture.maxY();
    // Each copy has to span the full width by itself. For the height the lowest and highest edges
    // are gathered, because several copies share it.
    for (const engine::Sprite* copy : pictures) {
        const engine::Rect box = layoutcheck::worldBox(*copy);
        EXPECT_LE(box.minX(), 0.0F);
        EXPECT_GE(box.maxX(), design.width);
        bottom = std::min(bottom, box.minY());
        top = std::max(top, box.maxY());
    }
    EXPECT_LE(bottom, 0.5F) << "the picture reaches the bottom of the screen";
    EXPECT_GE(top, design.height - 0.5F) << "the picture reaches the top of the screen";
    for (int n = 1; n <= 12; ++n) {
        const engine::Sprite* sprite = object(n);
        ASSERT_NE(sprite, nullptr) << "object " << n;
        // The player looks for a point that the tap rules give to this object, so an object hidden
        // behind others that win its taps fails here.
        const std::optional<engine::Vec2> point = players::findTapPointFor(*game_, n);
        ASSERT_TRUE(point.has_value()) << "object " << n << " cannot be tapped";
        const engine::Vec2 world = game_->convertToWorldSpace(*point);
        EXPECT_TRUE(screen.containsPoint(world)) << "object " << n;
        EXPECT_TRUE(picture.containsPoint(world)) << "object " << n << " lies over the level picture";
    }
    // One failure is added for each fault, so a run reports the whole list instead of stopping at
    // the first.
    for (const std::string& fault : layoutcheck::checkLayout(*host().scene(), design)) {
        ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(AllShapesAndLevels, FindEveryShapeTest, ::testing::ValuesIn(everyShapeAndLevel()),
                         [](const ::testing::TestParamInfo<ShapeLevel>& p) {
                             return std::string(p.param.shape.name) + "Level" + std::to_string(p.param.level);
                         });

TEST_F(FindItemsTest, PortraitShrinksTheLandscapeSceneAboutTheCentrePictureIncluded) {
    useWindow({768, 1024});
    start(2);
    const std::vector<findlayout::ObjectPose> poses = FindItems::getPoses();
    EXPECT_EQ(button("Level_BG_2.jpg")->scaleX(), 0.75F);
    for (int n = 1; n <= 12; ++n) {
        const findlayout::ObjectPose& pose = poses[static_cast<std::size_t>(n - 1)];
        // Distances from the landscape centre (512, 384) are multiplied by 768 / 1024 = 0.75 and
        // laid out from the portrait centre (384, 512). An x of 712 becomes 384 + 200 * 0.75 =
        // 534.
        EXPECT_FLOAT_EQ(object(n)->position().x, 384.0F + (pose.x - 512.0F) * 0.75F) << n;
        EXPECT_FLOAT_EQ(object(n)->position().y, 512.0F + (pose.y - 384.0F) * 0.75F) << n;
        EXPECT_FLOAT_EQ(object(n)->scaleX(), pose.scale * 0.75F) << n;
    }
}

// --- Taps ------------------------------------------------------------------------------------------------------

TEST_F(FindItemsTest, RightFindSpeaksSparklesPulsesTurnsTheCardAndOpensInputAfterOnePointFiveFive) {
    startAndOpen(2);
    const int asked = game_->askedObject();
    engine::Sprite* found = object(asked);
    const float scale = found->scaleX();
    const std::vector<std::string> played = tapLayer(*players::findTapPointFor(*game_, asked));
    // Takes off two frames for the time spent inside tapLayer, so the 1.55 seconds below are
    // counted from the tap itself.
    const double tappedAt = now() - 2 * gametest::kFrame;
    ASSERT_GE(played.size(), 2U);
    EXPECT_EQ(played[0], voiceOf(2, asked));
    EXPECT_TRUE(played[1].starts_with("Sparkle_")) << played[1];
    // One step below full opacity marks input as closed: the eye sees no difference, but
    // waitForInput does.
    EXPECT_EQ(home()->opacity(), 254);
    advance(0.25);
    // This is near the top of the pulse. The 0.1 is added to the scale, so an object at 0.6 swells
    // to 0.7 and one at 1.2 to 1.3.
    EXPECT_NEAR(found->scaleX(), scale + 0.1F, 0.02F);
    advance(0.3);
    EXPECT_NEAR(found->scaleX(), scale, 0.02F);
    EXPECT_LT(found->opacity(), 255);
    advance(0.5);
    EXPECT_EQ(found->opacity(), 0);
    // By now the next turn has begun and taken its object from the order, while input stays shut
    // until the new card is up.
    EXPECT_NE(game_->askedObject(), asked);
    EXPECT_EQ(game_->order().size(), 10U);
    EXPECT_NE(home()->opacity(), 255);
    ASSERT_TRUE(waitForInput());
    EXPECT_NEAR(now() - tappedAt, 1.55, 0.05);
    // Found: it is passed over from now on.
    EXPECT_TRUE(tapLayer(found->position()).empty() || tapLayer(found->position()).front() != voiceOf(2, asked));
}

TEST_F(FindItemsTest, ClosingTheCardTurnsItToItsBackThenTheNextTurnBeginsWhenItHasTurned) {
    startAndOpen(2);
    const int asked = game_->askedObject();
    const std::vector<int> order = game_->order();
    ASSERT_FALSE(order.empty());
    // The card is closed directly, without a find, so its timing is seen apart from the pulse and
    // fade of an object.
    game_->closeCard();
    host().stepFrame();
    advance(0.25);  // at the card's edge: the back is up, with no picture, and the turn is still the old one
    EXPECT_EQ(card()->fileName(), "FlashCard_2.png");
    EXPECT_TRUE(card()->children().empty());
    EXPECT_EQ(game_->askedObject(), asked);
    // The frame after closing, the 0.25 seconds above and this step end one frame short of 0.5
    // seconds, when the turn is complete. Three more frames cross that point, which pins the
    // change of turn to it.
    advance(0.25 - 2 * gametest::kFrame);
    EXPECT_EQ(game_->askedObject(), asked) << "the next turn waits until the card has turned";
    EXPECT_EQ(game_->order(), order);
    advance(3 * gametest::kFrame);
    EXPECT_EQ(game_->askedObject(), order.front()) << "the next object is asked once the card has turned";
    EXPECT_EQ(game_->order(), std::vector<int>(order.begin() + 1, order.end()));
    EXPECT_LT(card()->scaleX(), 1.0F) << "the card turns again to show it";
    advance(0.5);
    EXPECT_EQ(card()->fileName(), "FlashCard_1.png");
    ASSERT_EQ(card()->children().size(), 1U);
    EXPECT_EQ(card()->children().front()->fileName(), "Level_2_Obj_" + std::to_string(order.front()) + ".png");
}

TEST_F(FindItemsTest, WrongTapBuzzesAndFlinchesTheObjectWithInputStayingOpen) {
    startAndOpen(2);
    const int wrong = otherThanAsked(true) != 0 ? otherThanAsked(true) : otherThanAsked(false);
    engine::Sprite* sprite = object(wrong);
    const float scale = sprite->scaleX();
    const std::vector<std::string> played = tapLayer(*players::findTapPointFor(*game_, wrong));
    EXPECT_EQ(played, std::vector<std::string>{"WrongPut.mp3"});
    EXPECT_EQ(home()->opacity(), 255);
    advance(0.11);
    EXPECT_NEAR(sprite->scaleX(), scale - 0.1F, 0.02F);
    advance(0.2);
    // Exact, unlike the reading at 0.11 seconds: the flinch must end on the starting scale, or
    // repeated wrong taps would slowly change the object's size.
    EXPECT_EQ(sprite->scaleX(), scale);
    EXPECT_EQ(sprite->opacity(), 255);
    EXPECT_EQ(game_->order().size(), 11U) << "a wrong tap does not end the turn";
}

struct ReachCase {
    const char* name;
    float offset;  // from the asked object's position, along x, with the object shrunk to a 15-unit box
    bool counts;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class FindReachTest : public FindItemsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(FindReachTest, TapNearThePositionJustOutsideTheBoxCountsUpToTwenty) {
    startAndOpen(2);
    const int asked = game_->askedObject();
    engine::Sprite* sprite = object(asked);
    sprite->setScale(0.1F);  // a 15 x 15 box: the reach of 20 goes beyond it
    const engine::Vec2 point = sprite->position() + engine::Vec2{GetParam().offset, 0.0F};
    // The box reaches 7.5 to each side, so an offset of 8 is already outside it and a hit must
    // come from the distance rule.
    ASSERT_FALSE(sprite->boundingBox().containsPoint(point));
    for (int n = 1; n <= 12; ++n) {
        // Another object within reach could take the tap, and the result would then say nothing
        // about the distance.
        ASSERT_TRUE(n == asked || !players::findTapReaches(*object(n), point)) << "fixture: object " << n;
    }
    const std::vector<std::string> played = tapLayer(point);
    const bool spoke = std::find(played.begin(), played.end(), voiceOf(2, asked)) != played.end();
    EXPECT_EQ(spoke, GetParam().counts);
}

// 19 counts and 20 does not, so the limit itself lies outside the reach.
INSTANTIATE_TEST_SUITE_P(Reach, FindReachTest,
                         ::testing::Values(ReachCase{"JustOutsideTheBox", 8.0F, true},
                                           ReachCase{"NineteenAway", 19.0F, true},
                                           ReachCase{"TwentyAway", 20.0F, false}, ReachCase{"FarAway", 30.0F, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& p) { return std::string(p.param.name); });

class FindOverlapTest : public FindItemsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FindOverlapTest, WhereTwoObjectsQualifyTheLowerNumberWinsRightOrWrong) {
    const bool otherIsLower = GetParam();
    startAndOpen(2);
    const int asked = game_->askedObject();
    const int other = otherThanAsked(otherIsLower);
    // With 1 asked nothing is lower, and with 12 asked nothing is higher. The case cannot be set
    // up then, so it is skipped rather than failed.
    if (other == 0) {
        GTEST_SKIP() << "the asked object is already the " << (otherIsLower ? "lowest" : "highest");
    }
    const engine::Vec2 spot{512, 300};
    // Both centres go to one spot, so either object alone would take the tap and the number has to
    // decide.
    object(asked)->setPosition(spot);
    object(other)->setPosition(spot);
    const std::vector<std::string> played = tapLayer(spot);
    ASSERT_FALSE(played.empty());
    // The lower object is a wrong answer here and still takes the tap, although the asked one lies
    // at the same spot.
    if (otherIsLower) {
        EXPECT_EQ(played.front(), "WrongPut.mp3");
        EXPECT_GT(object(other)->numberOfRunningActions(), 0) << "the lower one flinches";
        EXPECT_EQ(object(asked)->numberOfRunningActions(), 0);
        // While the lower one still flinches it is passed over: the same tap now finds the asked object.
        const std::vector<std::string> again = tapLayer(spot);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again.front(), voiceOf(2, asked));
    } else {
        EXPECT_EQ(played.front(), voiceOf(2, asked));
        EXPECT_EQ(object(other)->numberOfRunningActions(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Overlaps, FindOverlapTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "OtherIsLower" : "OtherIsHigher");
                         });

TEST_F(FindItemsTest, AFoundObjectIsPassedOverAndTheTapGoesToTheObjectUnderIt) {
    startAndOpen(2);
    std::vector<int> found;
    // Find until an object already found has a lower number than the one asked for.
    while (found.empty() || *std::min_element(found.begin(), found.end()) > game_->askedObject()) {
        // The loop goes on while each asked number is lower than those already found. In the order
        // 9, 4, 7 it stops after two finds, with 4 found and 7 asked. An order that descends all
        // the way never gets there and meets this limit.
        ASSERT_LT(found.size(), 11U);
        found.push_back(players::playFindTurn(host()));
        ASSERT_NE(found.back(), 0);
        ASSERT_TRUE(waitForInput());
    }
    // The loop leaves the lowest found number below the asked one, so this object would win the
    // tap if found objects still took part.
    const int gone = *std::min_element(found.begin(), found.end());
    const int asked = game_->askedObject();
    object(gone)->setPosition(object(asked)->position());
    ASSERT_EQ(object(gone)->opacity(), 0);
    const std::vector<std::string> played = tapLayer(object(asked)->position());
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), voiceOf(2, asked));
}

TEST_F(FindItemsTest, TapOnTheCardRepeatsItsNameAtMostOnceASecond) {
    startAndOpen(3);
    const int asked = game_->askedObject();
    const engine::Vec2 onCard = card()->position();
    EXPECT_EQ(tapLayer(onCard), std::vector<std::string>{voiceOf(3, asked)});
    advance(0.5);
    EXPECT_TRUE(tapLayer(onCard).empty()) << "within the second the tap goes on to the objects (none there)";
    advance(0.5);
    // This is just over a second after the first tap but only about half a second after the silent
    // one, so a silent tap must not restart the second.
    EXPECT_EQ(tapLayer(onCard), std::vector<std::string>{voiceOf(3, asked)});
    EXPECT_EQ(game_->order().size(), 11U);
}

TEST_F(FindItemsTest, HintSpeaksAndPulsesTheAskedObjectTwiceAndNothingWhileItIsBusy) {
    startAndOpen(2);
    const int asked = game_->askedObject();
    engine::Sprite* sprite = object(asked);
    const float scale = sprite->scaleX();
    const std::vector<std::string> played = tapLayer(button("Button_Hint.png")->position());
    EXPECT_EQ(played, (std::vector<std::string>{"TapButton.mp3", voiceOf(2, asked)}));
    EXPECT_EQ(home()->opacity(), 255) << "the input gate stays open";
    advance(0.23);
    // The two pulses take about half a second each: this reading and the one 0.5 seconds later
    // fall near their peaks, and 0.4 seconds after that both are over.
    EXPECT_NEAR(sprite->scaleX(), scale + 0.1F, 0.02F);
    advance(0.5);
    EXPECT_NEAR(sprite->scaleX(), scale + 0.1F, 0.03F) << "second pulse";
    // A tap on the pulsing object is passed over.
    EXPECT_TRUE(tapLayer(*players::findTapPointFor(*game_, asked)).empty() ||
                tapLayer(sprite->position()).front() != voiceOf(2, asked));
    advance(0.4);
    EXPECT_EQ(sprite->scaleX(), scale);
    // An object with running actions is passed over by taps, so an action left behind would keep
    // the asked object from being found.
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);
}

// --- Whole games --------------------------------------------------------------------------------------------

struct GameCase {
    const char* name;
    engine::Size window;
    int level;
};
void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.name;
}

class FindGamePlayTest : public FindItemsTest, public ::testing::WithParamInterface<GameCase> {
protected:
    FindGamePlayTest() : FindItemsTest(GetParam().window) {}
    /// Plays all twelve finds, each speaking its object once; leaves the game at its hand-off.
    void playToTheEnd() {
        const int level = GetParam().level;
        std::vector<int> asked;
        for (int turn = 0; turn < 12; ++turn) {
            // Marked anew each turn, so the first effect listed belongs to this turn and must be
            // the name of the object.
            const std::size_t before = mark();
            const int object = players::playFindTurn(host());
            // A failed ASSERT leaves this helper but not the test that called it, so the checks
            // after the call still run.
            ASSERT_NE(object, 0) << "turn " << turn;
            const std::vector<std::string> played = gametest::effectsSince(audio(), before);
            ASSERT_FALSE(played.empty());
            EXPECT_EQ(played.front(), voiceOf(level, object)) << "turn " << turn;
            asked.push_back(object);
        }
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(std::unique(asked.begin(), asked.end()), asked.end()) << "twelve different objects";
    }
};

// Plays the same level twice, first up to RePlay and then up to Next, so a replayed game has to
// finish just as a fresh one does.
TEST_P(FindGamePlayTest, TwelveFindsThenReviewRePlayAndNext) {
    startAndOpen(GetParam().level);
    playToTheEnd();
    advance(1.0);  // the last card turns back, then the hand-off
    EXPECT_TRUE(game_->order().empty());
    EXPECT_EQ(gametest::effectCount(audio(), "ViewDone.mp3"), 1);
    EXPECT_EQ(button("Button_Hint.png")->opacity(), 0);
    EXPECT_EQ(button("Button_RePlay.png")->opacity(), 255);
    EXPECT_EQ(button("Button_Next.png")->opacity(), 255);
    EXPECT_NE(gametest::findClass<CardFly>(game_), nullptr);
    advance(0.6);
    EXPECT_EQ(card()->opacity(), 0);
    EXPECT_EQ(button("FlashCardPlace.png")->opacity(), 0);

    host().tap(gametest::worldPosition(*button("Button_RePlay.png")));
    advance(0.45);
    auto* again = gametest::runningLayer<FindItems>(host());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game_);
    // button(), home() and card() search inside game_, and the old layer has been replaced, so the
    // pointer has to move on before they are used.
    game_ = again;
    // Twelve and not eleven: the new scene is running, but its first turn has not taken an object
    // from the order yet.
    EXPECT_EQ(game_->order().size(), 12U);
    ASSERT_TRUE(waitForInput());
    playToTheEnd();
    advance(1.6);
    host().tap(gametest::worldPosition(*button("Button_Next.png")));
    advance(0.45);
    ASSERT_NE(host().scene(), nullptr);
    ASSERT_FALSE(host().scene()->children().empty());
    const std::string expected = "OddItems";
    EXPECT_EQ(host().scene()->children().front()->className(), expected);
    EXPECT_EQ(whichLevel, GetParam().level) << "Next keeps the level";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FindGamePlayTest,
    ::testing::Values(GameCase{"TabletLevel1", {1024, 768}, 1}, GameCase{"TabletLevel4", {1024, 768}, 4},
                      GameCase{"WidePhoneLevel9", {1920, 1080}, 9}, GameCase{"WidePhoneLevel6", {1920, 1080}, 6},
                      GameCase{"TallTabletLevel9", {768, 1024}, 9}, GameCase{"TallTabletLevel13", {768, 1024}, 13}),
    [](const ::testing::TestParamInfo<GameCase>& p) { return std::string(p.param.name); });

TEST_F(FindItemsTest, TheGroupingGamesNextLeadsHere) {
    whichLevel = 5;
    // Asks the routes for what follows the grouping game instead of creating the find game
    // directly, so a break in the chain shows up here.
    engine::Director::instance().runScene(routes::createNextScene(routes::kGroupGame));
    host().stepFrame();
    EXPECT_NE(gametest::runningLayer<FindItems>(host()), nullptr);
}

}  // namespace
