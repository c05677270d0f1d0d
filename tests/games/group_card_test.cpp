// The grouping game: its build and layout in every window shape, a turn's timing, whole games played by the
// scripted player, and the edge cases of placement, release, the second batch, the hint, head taps and the
// touches the game claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/actions.h"
#include "engine/layer.h"
#include "game_test_support.h"
#include "games/CardFly.h"
#include "games/GroupCard.h"
#include "shell/scene_routes.h"
#include "tests/support/players/group_player.h"

namespace {

using gametest::HeadlessFixture;
using gametest::pictureOf;
using gametest::voiceOf;

// The far point where cards wait while out of play. The tests compare with it exactly, and one of
// them parks cards here itself to empty the tray.
const engine::Vec2 kParked{100000, 100000};

/// The grouping game's pieces as a player sees them, caught in creation order right after the build.
struct GroupView {
    // These pointers are not owned. They belong to the scene the view was read from, so the view
    // has to be read again after RePlay.
    GroupCard* game = nullptr;
    engine::Sprite* background = nullptr;
    std::vector<engine::ColorLayer*> colourLayers;
    std::vector<engine::Sprite*> group;  // 0 head A, 1-4 its places, 5 head B, 6-9 its places
    std::vector<engine::Sprite*> tray;   // 0-3 first batch, 4-7 second batch
    engine::Sprite* home = nullptr;
    engine::Sprite* hint = nullptr;
    engine::Sprite* replay = nullptr;
    engine::Sprite* next = nullptr;

    /// The empty places of `object`.
    [[nodiscard]] std::vector<engine::Sprite*> emptyPlacesOf(int object) const {
        // An empty place is tagged with its object's number, 1 to 12. A filled place has 111 and a
        // head has the object plus 200, so neither matches. The result follows slot order, and
        // front() is the lowest empty slot.
        std::vector<engine::Sprite*> places;
        for (engine::Sprite* card : group) {
            if (card->tag() == object) {
                places.push_back(card);
            }
        }
        return places;
    }
    /// The first empty place of another object than `object`.
    [[nodiscard]] engine::Sprite* placeOfOtherObject(int object) const {
        for (engine::Sprite* card : group) {
            // The range shuts out filled places, tagged 111, and heads, tagged above 200, which
            // also differ from `object` but are not empty places.
            if (card->tag() != object && card->tag() >= 1 && card->tag() <= 12) {
                return card;
            }
        }
        return nullptr;
    }
};

// Call it right after the build. Later a turn changes a head's file name and z-order, the two
// things the cards are sorted by here. Reading the children in order is what gives the indices in
// `group` and `tray` their meaning.
GroupView readGroup(GroupCard& game) {
    GroupView view;
    view.game = &game;
    for (const engine::Ref<engine::Node>& child : game.children()) {
        if (auto* layer = dynamic_cast<engine::ColorLayer*>(child.get())) {
            view.colourLayers.push_back(layer);
            continue;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite == nullptr) {
            continue;
        }
        const std::string file = sprite->fileName();
        // Group and tray cards share this picture, so the z-order tells them apart: 0 is a group
        // card, anything else belongs to the tray.
        if (file == "FlashCard_1.png") {
            (sprite->localZOrder() == 0 ? view.group : view.tray).push_back(sprite);
        } else if (file.rfind("Level_BG_", 0) == 0) {
            // Matched by prefix, because the rest of the name holds the level number.
            view.background = sprite;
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

class GroupCardTest : public HeadlessFixture {
protected:
    using HeadlessFixture::HeadlessFixture;

    // Returns one frame after the build, about a second before the first turn, while all the cards
    // are still parked and the gate is closed.
    GroupView start() {
        run(GroupCard::createScene());
        host().stepFrame();
        auto* game = gametest::runningLayer<GroupCard>(host());
        EXPECT_NE(game, nullptr);
        // A missing game gives an empty view, so the failure above is reported without reading
        // through a null pointer.
        return game != nullptr ? readGroup(*game) : GroupView{};
    }
    /// Frame by frame until the Home button is at 255, at most `limit` seconds.
    bool waitForGate(const GroupView& view, double limit = 5.0) {
        // The deadline is fixed once, and the state is read again after the loop, so a gate that
        // opens on the last frame still counts. An open gate returns at once. The default of 5 s
        // covers the first opening at about 1.0 + 3.5 = 4.5 s.
        const double end = now() + limit;
        while (view.home->opacity() != 255 && now() < end) {
            host().stepFrame();
        }
        return view.home->opacity() == 255;
    }
    GroupView startAndOpen() {
        GroupView view = start();
        EXPECT_TRUE(waitForGate(view));
        return view;
    }
    /// Down on a tray card's centre (one frame).
    void pickUp(const engine::Sprite& card) {
        // The finger stays down when this returns; follow it with moveTo() and releaseAt() to
        // finish the drag.
        host().touchDown(gametest::worldPosition(card));
        host().stepFrame();
    }
    /// The finger moves to a layer point (one frame).
    void moveTo(const GroupView& view, engine::Vec2 layerPoint) {
        // Layer points are converted because the host works in world coordinates, and on phones
        // the layer is scaled.
        host().touchMove(view.game->convertToWorldSpace(layerPoint));
        host().stepFrame();
    }
    void releaseAt(const GroupView& view, engine::Vec2 layerPoint) {
        host().touchUp(view.game->convertToWorldSpace(layerPoint));
        host().stepFrame();
    }
    /// Drags a tray card straight onto a place and lets go.
    void place(const GroupView& view, engine::Sprite& card, const engine::Sprite& target) {
        // The card is placed during the move, as soon as it is over a matching place. By the time
        // the finger lifts nothing is held, so a good placement has no release of its own.
        pickUp(card);
        moveTo(view, target.position());
        releaseAt(view, target.position());
    }
    /// Places every risen first-batch card on an empty place of its object.
    void placeFirstBatch(const GroupView& view) {
        // The empty places are looked up anew for each card, since a filled one changes its tag
        // and drops out of the list. The fourth placement closes the gate, and it is still closed
        // on return.
        for (int j = 0; j < 4; ++j) {
            engine::Sprite& card = *view.tray[static_cast<std::size_t>(j)];
            ASSERT_TRUE(waitForGate(view));
            place(view, card, *view.emptyPlacesOf(card.tag()).front());
        }
    }
    /// A second finger (id 1), delivered straight to the dispatcher.
    static void secondFinger(const std::string& phase, engine::Vec2 world) {
        // The id of 1 sets this finger apart from the host's. Nothing is stepped here, so the
        // caller runs the frame. Any phase other than "down" and "move" is treated as a lift.
        engine::Touch touch{1, world, world, world};
        engine::EventDispatcher& events = engine::Director::instance().events();
        if (phase == "down") {
            events.touchBegan(touch);
        } else if (phase == "move") {
            events.touchMoved(touch);
        } else {
            events.touchEnded(touch);
        }
    }
};

TEST_F(GroupCardTest, BuildsTheBackdropParkedCardsAndSixObjectsOfTheLevel) {
    const GroupView view = start();
    ASSERT_NE(view.background, nullptr);
    EXPECT_EQ(view.background->fileName(), "Level_BG_2.jpg");
    EXPECT_EQ(view.background->position(), (engine::Vec2{512, 384}));
    ASSERT_EQ(view.colourLayers.size(), 2U);
    EXPECT_FLOAT_EQ(view.colourLayers[0]->scaleX(), 2.0F);
    EXPECT_EQ(view.colourLayers[1]->tag(), 100100100);
    EXPECT_NE(view.colourLayers[1]->color(), view.colourLayers[0]->color());
    EXPECT_FLOAT_EQ(view.colourLayers[1]->scaleX(), 0.62F);
    EXPECT_NEAR(view.colourLayers[1]->position().y, -438.857F, 0.001F);
    ASSERT_EQ(view.group.size(), 10U);
    ASSERT_EQ(view.tray.size(), 8U);
    for (engine::Sprite* card : view.group) {
        // Everything starts parked, so nothing shows until the first turn deals the cards.
        EXPECT_EQ(card->position(), kParked);
    }
    for (engine::Sprite* card : view.tray) {
        EXPECT_EQ(card->position(), kParked);
    }
    const std::vector<int>& objects = view.game->gameObjects();
    ASSERT_EQ(objects.size(), 6U);
    // Six entries and six distinct values mean no object is drawn twice. The range 1 to 12 keeps
    // object tags clear of 111 and of the head tags.
    EXPECT_EQ(std::set<int>(objects.begin(), objects.end()).size(), 6U);
    EXPECT_GE(*std::min_element(objects.begin(), objects.end()), 1);
    EXPECT_LE(*std::max_element(objects.begin(), objects.end()), 12);
    // -1 means that no card is held; otherwise the value is the card's index in the tray.
    EXPECT_EQ(view.game->heldCard(), -1);
    EXPECT_EQ(view.home->opacity(), 254);
}

/// The group layout per window shape: heads, the inner and outer columns and the tray.
struct LayoutCase {
    // The frame test has a struct of the same name. Both are in unnamed namespaces, so they do not
    // clash.
    const char* name;
    engine::Size window;
    bool phone;
    float scale;
    float posChange;
    // Keyed by the index in `group`. A case lists just the slots worth checking, and slots left
    // out are not compared with a number.
    std::map<int, engine::Vec2> slots;
    // The first tray card's x; the others follow 150 apart. 287 + 225 = 512 and 159 + 225 = 384,
    // so the row of four is centred in both orientations.
    float trayX0;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// The base class has already compared the phone settings with the case in SetUp(), so the body
// checks the layout alone.
class GroupLayoutTest : public gametest::ShapedGameTest<GroupCardTest, LayoutCase> {};

TEST_P(GroupLayoutTest, SlotsTiltsAndTray) {
    // The positions are read once the gate is open, when the heads have landed and the first batch
    // has risen.
    const GroupView view = startAndOpen();
    for (const auto& [index, expected] : GetParam().slots) {
        // The tolerance is for the wide phone's thirds, such as 359.333. The card itself is
        // compared exactly below, as it should stand on the very slot the game reports.
        EXPECT_NEAR(view.game->groupSlot(index).x, expected.x, 0.01F) << "slot " << index;
        EXPECT_NEAR(view.game->groupSlot(index).y, expected.y, 0.01F) << "slot " << index;
        EXPECT_EQ(view.group[static_cast<std::size_t>(index)]->position(), view.game->groupSlot(index));
    }
    // The heads at 0 and 5 stand upright. The places alternate, and group B starts with the
    // opposite sign to A, so the two groups mirror each other.
    const std::array<float, 10> tilts{0, -20, 20, -20, 20, 0, 20, -20, 20, -20};
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ(view.group[k]->rotation(), tilts.at(k)) << "slot " << k;
    }
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(view.tray[static_cast<std::size_t>(j)]->position(),
                  (engine::Vec2{GetParam().trayX0 + 150.0F * static_cast<float>(j), 90}));
    }
}

// The groups lie evenly about the middle. On the tablet the heads are at 512 - 110 = 402 and 512 +
// 110 = 622, and the outer columns 200 further out. In portrait the middle is 384, which gives 274
// and 494, then 94 and 674.
INSTANTIATE_TEST_SUITE_P(
    Windows, GroupLayoutTest,
    ::testing::Values(
        LayoutCase{"Tablet",
                   {1024, 768},
                   false,
                   1.0F,
                   0.0F,
                   {{0, {402, 464}},
                    {1, {402, 664}},
                    {2, {202, 664}},
                    {4, {202, 264}},
                    {5, {622, 464}},
                    {6, {622, 664}},
                    {8, {822, 464}},
                    {9, {822, 264}}},
                   287.0F},
        LayoutCase{"WidePhone",
                   {1920, 1080},
                   true,
                   0.75F,
                   128.0F,
                   {{0, {359.333F, 464}},
                    {1, {316.667F, 664}},
                    {3, {116.667F, 464}},
                    {5, {664.667F, 464}},
                    {7, {907.333F, 664}}},
                   287.0F},
        // Portrait: the outer columns stand 180 from the inner ones, so that the tilted outer places stay whole.
        LayoutCase{"TallTablet",
                   {768, 1024},
                   false,
                   1.0F,
                   0.0F,
                   {{0, {274, 592}},
                    {1, {274, 792}},
                    {2, {94, 792}},
                    {4, {94, 392}},
                    {5, {494, 592}},
                    {7, {674, 792}},
                    {9, {674, 392}}},
                   159.0F},
        // Portrait phones are not widened, so the groups keep the tablet's columns.
        LayoutCase{"TallPhone",
                   {1080, 1920},
                   true,
                   0.75F,
                   128.0F,
                   {{0, {274, 592}}, {2, {94, 792}}, {5, {494, 592}}, {8, {674, 592}}},
                   159.0F}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

/// Every head, place and tray card in play lies wholly inside the window, and the waiting batch wholly below it,
/// in each window shape.
struct ShapeCase {
    // No phone settings are needed here, since the test takes its limits from the design size the
    // director reports.
    const char* name;
    engine::Size window;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupShapeTest : public GroupCardTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    GroupShapeTest() : GroupCardTest(GetParam().window) {}
};

TEST_P(GroupShapeTest, EveryCardInPlayIsWhollyOnScreenAndTheWaitingBatchIsOutOfSight) {
    const GroupView view = startAndOpen();
    const engine::Size design = engine::Director::instance().winSize();
    // Half a unit of slack on each side, so that rounding in a tilted card's box does not fail a
    // card that just fits.
    const engine::Rect screen{{-0.5F, -0.5F}, {design.width + 1.0F, design.height + 1.0F}};
    std::vector<engine::Sprite*> inPlay(view.group.begin(), view.group.end());
    // Adds the first four tray cards; the other four are the waiting batch and are checked
    // separately below.
    inPlay.insert(inPlay.end(), view.tray.begin(), view.tray.begin() + 4);
    for (engine::Sprite* card : inPlay) {
        const engine::Rect box = gametest::worldBox(*card);
        // The box is upright, so having its lowest and highest corners inside means that all of it
        // is inside.
        EXPECT_TRUE(screen.containsPoint({box.minX(), box.minY()}) && screen.containsPoint({box.maxX(), box.maxY()}))
            << "card at " << card->position().x << ", " << card->position().y;
    }
    for (std::size_t j = 4; j < 8; ++j) {
        EXPECT_LT(gametest::worldBox(*view.tray[j]).maxY(), 0.0F) << "waiting card " << j;
        // The lowest row of the window above a waiting card: nothing to pick up there.
        const std::size_t before = mark();
        // Uses the waiting card's own x, the likeliest place for a card sticking up into view to
        // be caught. The mark is taken again for each card, so a failure names the right one.
        tapAt({gametest::worldPosition(*view.tray[j]).x, 0.5F});
        EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 0) << "waiting card " << j;
    }
    // Reachable: a tap on each head speaks, nothing covers it.
    host().advance(1.1);
    const std::size_t before = mark();
    tapNode(*view.group[0]);
    // The head's tag is its object plus 200, so a tag of 207 would call for the voice of object 7.
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, view.group[0]->tag() - 200), before), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, GroupShapeTest,
                         ::testing::Values(ShapeCase{"W1024x768", {1024, 768}}, ShapeCase{"W1920x1080", {1920, 1080}},
                                           ShapeCase{"W2340x1080", {2340, 1080}}, ShapeCase{"W768x1024", {768, 1024}},
                                           ShapeCase{"W1080x1920", {1080, 1920}}, ShapeCase{"W800x800", {800, 800}}),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

TEST_F(GroupCardTest, ATurnDropsTheHeadsFadesInThePlacesRaisesTheTrayAndOpensInputAfterThreeAndAHalfSeconds) {
    const GroupView view = start();
    const std::size_t before = mark();
    // A copy and not a reference: the turn takes its two objects out of the game's list, and their
    // numbers are needed afterwards.
    const std::vector<int> objects = view.game->gameObjects();
    // The list shrinking from six objects to four is the sign that the turn has begun. The limit
    // of 2 s keeps the loop finite if it never does.
    while (view.game->gameObjects().size() == 6 && now() < 2.0) {
        host().stepFrame();
    }
    // Later times are counted from this measured frame and not from 1.0 s, so that the frame step
    // cannot shift the narrow checks below.
    const double turn = now();  // the frame of the turn's start, a second after the build
    EXPECT_NEAR(turn, 1.0, 0.05);
    engine::Sprite& headA = *view.group[0];
    engine::Sprite& headB = *view.group[5];
    EXPECT_EQ(headA.tag(), objects[0] + 200);
    EXPECT_EQ(headB.tag(), objects[1] + 200);
    // 1000 above its resting height of 464. Head A has already set off at this point.
    EXPECT_FLOAT_EQ(headB.position().y, 1464.0F) << "above the screen";
    advanceTo(turn + 0.6);
    EXPECT_FLOAT_EQ(headA.position().y, 464.0F) << "head A has landed";
    // The head lands showing another picture and has changed to FlashCard_1.png by 1.08 s.
    EXPECT_EQ(headA.fileName(), "FlashCard_2.png");
    EXPECT_GT(headB.position().y, 1000.0F) << "head B waits a second";
    advanceTo(turn + 1.08);
    EXPECT_EQ(headA.fileName(), "FlashCard_1.png");
    EXPECT_EQ(pictureOf(headA).opacity(), 255);
    EXPECT_FLOAT_EQ(headA.scaleX(), 1.0F);
    EXPECT_EQ(headA.localZOrder(), 2);
    EXPECT_EQ(view.group[1]->opacity(), 0) << "A's first place starts at 1.1 s";
    advanceTo(turn + 1.3);
    EXPECT_GT(view.group[1]->opacity(), 0);
    EXPECT_EQ(view.group[6]->opacity(), 0) << "B's places start at 2.1 s";
    // Head B runs the same sequence one second after A, so this matches the check on A at 1.08 s.
    advanceTo(turn + 2.08);
    EXPECT_EQ(headB.fileName(), "FlashCard_1.png");
    EXPECT_FLOAT_EQ(headB.scaleX(), 1.0F);
    advanceTo(turn + 2.6);
    // 0 and 5 are left out because they are the heads. Indices below 5 belong to the first object
    // and the others to the second.
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9}) {
        engine::Sprite& place = *view.group[static_cast<std::size_t>(k)];
        EXPECT_EQ(place.opacity(), 150) << "place " << k;
        EXPECT_EQ(pictureOf(place).opacity(), 0);
        EXPECT_FLOAT_EQ(place.scaleX(), 0.7F);
        EXPECT_EQ(place.tag(), k < 5 ? objects[0] : objects[1]);
    }
    advanceTo(turn + 3.4);
    // The order within a batch is not fixed, so the cards are counted by object: two of each.
    std::map<int, int> trayCounts;
    for (int j = 0; j < 4; ++j) {
        engine::Sprite& card = *view.tray[static_cast<std::size_t>(j)];
        EXPECT_EQ(card.position(), (engine::Vec2{287.0F + 150.0F * static_cast<float>(j), 90})) << "card " << j;
        ++trayCounts[card.tag()];
        EXPECT_EQ(pictureOf(card).fileName(), "Level_2_Obj_" + std::to_string(card.tag()) + ".png");
        EXPECT_LT(view.tray[static_cast<std::size_t>(4 + j)]->position().y, -100.0F) << "the second batch waits";
    }
    EXPECT_EQ(trayCounts, (std::map<int, int>{{objects[0], 2}, {objects[1], 2}}));
    EXPECT_EQ(gametest::effectCount(audio(), "EntryExit.mp3", before), 6) << "two heads and four tray cards";
    // 3.45 and 3.55 bracket the opening at 3.5 s after the turn's start.
    advanceTo(turn + 3.45);
    EXPECT_EQ(view.home->opacity(), 254);
    advanceTo(turn + 3.55);
    EXPECT_EQ(view.home->opacity(), 255);
    // Each turn uses up two objects, so six of them last for three turns.
    EXPECT_EQ(view.game->gameObjects().size(), 4U);
}

/// Whole games on three window shapes, played by the scripted player.
class GroupGamePlayTest : public gametest::GameCaseTest<GroupCardTest> {
protected:
    /// Plays one game and checks its three turns, 24 placements and six objects.
    void playAndCheck() {
        const int level = GetParam().level;
        // Marked for each game, because the test below plays two in a row and the first game's
        // voices must not count for the second.
        const std::size_t before = mark();
        players::GroupGameLog log;
        EXPECT_TRUE(players::playGroupGame(host(), level, log));
        for (const std::string& problem : log.problems) {
            ADD_FAILURE() << problem;
        }
        // Three turns of two batches of four cards make 24 placements, which is four for each of
        // the six objects. A failed assertion here leaves this helper, not the calling test.
        ASSERT_EQ(log.turnObjects.size(), 3U);
        ASSERT_EQ(log.placedObjects.size(), 24U);
        std::map<int, int> placements;
        for (int object : log.placedObjects) {
            ++placements[object];
        }
        std::set<int> shown;
        for (const auto& [a, b] : log.turnObjects) {
            shown.insert(a);
            shown.insert(b);
        }
        ASSERT_EQ(shown.size(), 6U);
        for (int object = 1; object <= 12; ++object) {
            const bool inGame = shown.count(object) == 1;
            // Indexing the map adds a zero for an object that was not placed, so objects outside
            // the game compare with 0 without a separate case.
            EXPECT_EQ(placements[object], inGame ? 4 : 0) << "object " << object;
            // Each placement speaks the name once; the other six are never named before the review.
            const std::vector<std::string> played = gametest::effectsSince(audio(), before);
            // Voices are counted up to the start of the review. If the review sound is missing,
            // the search gives the end and the whole list is counted.
            const auto review = std::find(played.begin(), played.end(), "ViewDone.mp3");
            EXPECT_EQ(std::count(played.begin(), review, voiceOf(level, object)), inGame ? 4 : 0) << object;
        }
    }
};

TEST_P(GroupGamePlayTest, ThreeTurnsThenReviewRePlayAndNext) {
    GroupView view = start();
    playAndCheck();
    EXPECT_EQ(view.hint->opacity(), 0);
    EXPECT_EQ(view.replay->opacity(), 255);
    EXPECT_EQ(view.next->opacity(), 255);
    EXPECT_NE(gametest::findClass<CardFly>(view.game), nullptr);
    for (engine::Sprite* card : view.group) {
        EXPECT_EQ(card->opacity(), 0) << "the groups are gone";
    }
    for (engine::Sprite* card : view.tray) {
        EXPECT_EQ(card->position(), kParked);
    }
    // RePlay: a fresh grouping game, played through again.
    ASSERT_TRUE(waitForGate(view));
    tapNode(*view.replay);
    // Long enough for the press animation to finish and the new scene to run.
    advance(0.45);
    auto* again = gametest::runningLayer<GroupCard>(host());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view.game);
    // The old view points into the scene that RePlay has replaced, so it has to be filled again
    // before any use.
    view = readGroup(*again);
    playAndCheck();
    // Next: the find-the-items game when it is built, else the map.
    ASSERT_TRUE(waitForGate(view));
    tapNode(*view.next);
    advance(0.45);
    ASSERT_FALSE(scene()->children().empty());
    const std::string expected = "FindItems";
    EXPECT_EQ(scene()->children().front()->className(), expected);
    // Neither RePlay nor Next changes the chosen level.
    EXPECT_EQ(whichLevel, GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Windows, GroupGamePlayTest,
                         ::testing::Values(gametest::GameCase{"TabletLevel2", {1024, 768}, 2, false, 1.0F, 0.0F},
                                           gametest::GameCase{"WidePhoneLevel9", {1920, 1080}, 9, true, 0.75F, 128.0F},
                                           gametest::GameCase{"TallTabletLevel13", {768, 1024}, 13, false, 1.0F, 0.0F}),
                         gametest::gameCaseName);

TEST_F(GroupCardTest, PlacementHappensDuringTheMoveAndLightsThePlace) {
    const GroupView view = startAndOpen();
    engine::Sprite& card = *view.tray[0];
    const int object = card.tag();
    // Found before the drag, because once filled the place has tag 111 and can no longer be found
    // by its object.
    engine::Sprite& target = *view.emptyPlacesOf(object).front();
    pickUp(card);
    // Held cards are at 10, above those resting in the tray at 5.
    EXPECT_EQ(card.localZOrder(), 10);
    const std::size_t before = mark();
    moveTo(view, target.position());
    // Marked after the pick-up, so its sound is not in the range and the voice comes first.
    EXPECT_EQ(gametest::effectsSince(audio(), before).front(), voiceOf(2, object));
    EXPECT_EQ(target.tag(), 111);
    EXPECT_EQ(view.game->heldCard(), -1);
    EXPECT_EQ(view.home->opacity(), 255) << "the first placement leaves input open";
    const std::size_t afterPlacement = mark();
    releaseAt(view, target.position());
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", afterPlacement), 0) << "the lift finds no card";
    // The card flies to the place after the placement. By now it has arrived and been parked, and
    // the place shows the picture in its stead.
    host().advance(0.42);
    EXPECT_EQ(card.position(), kParked);
    EXPECT_EQ(target.opacity(), 255);
    EXPECT_EQ(pictureOf(target).opacity(), 255);
    EXPECT_FLOAT_EQ(target.scaleX(), 0.7F);
}

/// What lies under the held card when it is moved and let go: each is passed over during the move and is a
/// wrong release.
enum class Under { OtherObjectsPlace, Head, FilledPlace };

class GroupWrongReleaseTest : public GroupCardTest, public ::testing::WithParamInterface<Under> {};

TEST_P(GroupWrongReleaseTest, PassingOverDoesNothingAndTheReleaseSoundsWrongOnce) {
    const GroupView view = startAndOpen();
    engine::Sprite& card = *view.tray[0];
    const int object = card.tag();
    engine::Sprite* target = nullptr;
    switch (GetParam()) {
        case Under::OtherObjectsPlace:
            target = view.placeOfOtherObject(object);
            break;
        case Under::Head:
            target = view.group[0];
            break;
        case Under::FilledPlace: {
            // Fill a place of the object with the other card of the same object in the first batch.
            engine::Sprite* twin = nullptr;
            // Starts at 1 because card 0 is the one to be dragged. A batch holds two cards of each
            // object, so exactly one twin is found.
            for (std::size_t j = 1; j < 4; ++j) {
                if (view.tray[j]->tag() == object) {
                    twin = view.tray[j];
                }
            }
            ASSERT_NE(twin, nullptr);
            target = view.emptyPlacesOf(object).front();
            place(view, *twin, *target);
            ASSERT_EQ(target->tag(), 111);
            // Lets the twin's flight and the lighting of the place finish. Otherwise the opacity
            // noted below would change by itself and look like an effect of the move.
            host().advance(0.5);
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const int tagBefore = target->tag();
    const std::uint8_t opacityBefore = target->opacity();
    pickUp(card);
    // Taken after the pick-up, so the range holds just the moves and the release.
    const std::size_t before = mark();
    moveTo(view, target->position());
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty()) << "nothing happens during the move";
    EXPECT_EQ(target->tag(), tagBefore);
    EXPECT_EQ(target->opacity(), opacityBefore);
    EXPECT_EQ(view.game->heldCard(), 0);
    // A second move over the same target shows that passing over it repeatedly adds nothing: the
    // whole drag gives a single sound.
    moveTo(view, target->position() + engine::Vec2{3, 3});
    releaseAt(view, target->position() + engine::Vec2{3, 3});
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{"WrongPut.mp3"});
    EXPECT_EQ(view.home->opacity(), 254);
    host().advance(0.35);
    // Card 0 rests at x 287 and goes back to z-order 5 from the 10 it had while held.
    EXPECT_EQ(card.position(), (engine::Vec2{287, 90})) << "back to its tray place";
    EXPECT_EQ(card.localZOrder(), 5);
}

INSTANTIATE_TEST_SUITE_P(Targets, GroupWrongReleaseTest,
                         ::testing::Values(Under::OtherObjectsPlace, Under::Head, Under::FilledPlace),
                         [](const ::testing::TestParamInfo<Under>& p) {
                             // With no default branch, a compiler can warn when a new enumerator
                             // has no name here. The empty string after the switch covers the path
                             // on which no case returns.
                             switch (p.param) {
                                 case Under::OtherObjectsPlace:
                                     return std::string("OtherObjectsPlace");
                                 case Under::Head:
                                     return std::string("Head");
                                 case Under::FilledPlace:
                                     return std::string("FilledPlace");
                             }
                             return std::string();
                         });

TEST_F(GroupCardTest, ReleaseOverNothingIsSilentButShakesTheCardBackAndClosesInputBriefly) {
    const GroupView view = startAndOpen();
    // Card 2 rests at 287 + 2 * 150 = 587, the position expected after the shake.
    engine::Sprite& card = *view.tray[2];
    pickUp(card);
    const std::size_t before = mark();
    // A point above the tray with no head or place under it, so the release is neither a placement
    // nor a wrong one.
    moveTo(view, {512, 250});
    releaseAt(view, {512, 250});
    EXPECT_TRUE(gametest::effectsSince(audio(), before).empty());
    EXPECT_EQ(view.home->opacity(), 254);
    host().stepFrame();
    EXPECT_LT(card.rotation(), 0.0F) << "the shake starts towards -3 degrees";
    host().advance(0.35);
    EXPECT_EQ(card.position(), (engine::Vec2{587, 90}));
    EXPECT_FLOAT_EQ(card.rotation(), 0.0F);
    // The card is home before input opens: it has arrived after about 0.35 s, while the gate stays
    // closed until 0.55 s.
    EXPECT_EQ(view.home->opacity(), 254);
    host().advance(0.22);
    EXPECT_EQ(view.home->opacity(), 255) << "open 0.55 s after the release";
}

TEST_F(GroupCardTest, TheSecondBatchCannotBeTouchedBeforeItRises) {
    const GroupView view = startAndOpen();
    placeFirstBatch(view);
    EXPECT_EQ(view.home->opacity(), 254) << "the fourth placement closes input";
    // Still before the rise at 0.4 s, so the resting place tapped below is empty.
    host().advance(0.3);
    const std::size_t before = mark();
    tapAt(view.game->convertToWorldSpace({287, 90}));  // where the fifth card will rest
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 0);
    host().advance(0.1);  // the batch starts rising 0.4 s after the fourth placement
    // Just one so far, because the cards of a batch rise one after another and not together.
    EXPECT_EQ(gametest::effectCount(audio(), "EntryExit.mp3", before), 1);
    EXPECT_EQ(view.home->opacity(), 254);
    // About 1.25 s after the fourth placement. The batch was called at 0.4 s and opens input 1.0 s
    // later, at 1.4 s, which the next step passes.
    host().advance(0.85);
    EXPECT_EQ(view.home->opacity(), 254);
    host().advance(0.2);
    EXPECT_EQ(view.home->opacity(), 255) << "open 1.0 s after the batch was called";
    for (std::size_t j = 4; j < 8; ++j) {
        // The second batch takes over the first one's places, so card 4 rests where card 0 did.
        EXPECT_EQ(view.tray[j]->position(), (engine::Vec2{287.0F + 150.0F * static_cast<float>(j - 4), 90}));
    }
    engine::Sprite& fifth = *view.tray[4];
    place(view, fifth, *view.emptyPlacesOf(fifth.tag()).front());
    EXPECT_EQ(fifth.localZOrder(), 10) << "picked up and flying to its place";
    host().advance(0.45);
    EXPECT_EQ(fifth.position(), kParked);
}

TEST_F(GroupCardTest, AHintPulsesAPlaceThatStaysAtOneHundredAndBlinksTheOtherObjectOut) {
    const GroupView view = startAndOpen();
    // With the whole tray in play the hint goes for card 0, so its object's first empty place is
    // the one to pulse.
    const int object = view.tray[0]->tag();
    engine::Sprite& pulsed = *view.emptyPlacesOf(object).front();
    const std::size_t before = mark();
    tapNode(*view.hint);
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, object), before), 1);
    EXPECT_EQ(view.home->opacity(), 255) << "a hint leaves input open";
    // In the middle of the pulse: the place has grown from its resting 0.7 and the other object's
    // cards are blinked out.
    host().advance(0.26);
    EXPECT_GT(pulsed.scaleX(), 0.78F);
    EXPECT_EQ(pictureOf(pulsed).opacity(), 0) << "the picture stays hidden";
    // All eight cards are checked, since the blink reaches the waiting batch as well as the one in
    // the tray.
    for (std::size_t j = 0; j < 8; ++j) {
        engine::Sprite& card = *view.tray[j];
        const std::uint8_t expected = card.tag() == object ? 255 : 0;
        EXPECT_EQ(card.opacity(), expected) << "tray card " << j;
        EXPECT_EQ(pictureOf(card).opacity(), expected) << "tray card " << j;
    }
    // About 1.06 s after the press, when the pulse and the blink are over.
    host().advance(0.8);
    EXPECT_EQ(pulsed.opacity(), 100);
    EXPECT_FLOAT_EQ(pulsed.scaleX(), 0.7F);
    for (engine::Sprite* card : view.tray) {
        EXPECT_EQ(card->opacity(), 255);
        EXPECT_EQ(pictureOf(*card).opacity(), 255);
    }
    // A long wait proves that 100 is where the place settles and not a passing value of a fade.
    host().advance(3.0);
    EXPECT_EQ(pulsed.opacity(), 100) << "until it is filled";
    for (engine::Sprite* other : view.emptyPlacesOf(object)) {
        // The object's other empty places keep 150, which is how the hinted one stays
        // recognisable.
        if (other != &pulsed) {
            EXPECT_EQ(other->opacity(), 150);
        }
    }
    place(view, *view.tray[0], pulsed);
    host().advance(0.45);
    EXPECT_EQ(pulsed.opacity(), 255);
}

TEST_F(GroupCardTest, APlacementDuringTheHintPulseLeavesThePlaceLitAtCardScale) {
    const GroupView view = startAndOpen();
    engine::Sprite& card = *view.tray[0];
    engine::Sprite& pulsed = *view.emptyPlacesOf(card.tag()).front();
    tapNode(*view.hint);
    host().advance(0.2);
    // An assertion, because if the pulse were not running the rest would test an ordinary
    // placement.
    ASSERT_GT(pulsed.scaleX(), 0.75F) << "mid-pulse";
    place(view, card, pulsed);
    EXPECT_EQ(pulsed.tag(), 111);
    // Outlasts what is left of the pulse. A pulse that went on after the placement would end by
    // setting the place to opacity 100, so the 255 below shows that it was stopped.
    host().advance(1.2);
    EXPECT_FLOAT_EQ(pulsed.scaleX(), 0.7F);
    EXPECT_FLOAT_EQ(pulsed.scaleY(), 0.7F);
    EXPECT_EQ(pulsed.opacity(), 255);
    EXPECT_EQ(pictureOf(pulsed).opacity(), 255);
}

TEST_F(GroupCardTest, AHintSkipsATrayCardWhoseObjectHasNoEmptyPlaceLeft) {
    const GroupView view = startAndOpen();
    placeFirstBatch(view);
    ASSERT_TRUE(waitForGate(view));
    // The last card of the second batch stays; of the other object, the last card placed is still flying when
    // the hint is asked for, and its object has no empty place left.
    engine::Sprite& last = *view.tray[7];
    std::vector<engine::Sprite*> sameAsLast;
    std::vector<engine::Sprite*> other;
    // Card 7 is left out as the one that stays. The batch has two of each object, so the other
    // three split into one twin and two of the other object.
    for (std::size_t j = 4; j < 7; ++j) {
        (view.tray[j]->tag() == last.tag() ? sameAsLast : other).push_back(view.tray[j]);
    }
    ASSERT_EQ(sameAsLast.size(), 1U);
    ASSERT_EQ(other.size(), 2U);
    // Fills one of the two places this object still has, which leaves exactly one for the hint to
    // point at.
    place(view, *sameAsLast[0], *view.emptyPlacesOf(sameAsLast[0]->tag()).front());
    host().advance(0.5);  // parked: the cards still in play are now the other object's and the last one
    ASSERT_TRUE(waitForGate(view));
    place(view, *other[0], *view.emptyPlacesOf(other[0]->tag()).front());
    ASSERT_TRUE(waitForGate(view));
    engine::Sprite& flying = *other[1];
    place(view, flying, *view.emptyPlacesOf(flying.tag()).front());
    // The first batch filled two of the object's four places and these two cards fill the rest.
    ASSERT_TRUE(view.emptyPlacesOf(flying.tag()).empty());
    // A card on its way is not parked yet, so it still looks like one in play. This is what makes
    // the hint choose between it and the last card.
    ASSERT_NE(flying.position(), kParked) << "still on its way";
    const std::size_t before = mark();
    tapNode(*view.hint);
    // The whole list is compared, so a voice for the flying card's object would fail the test as
    // well.
    EXPECT_EQ(gametest::effectsSince(audio(), before),
              (std::vector<std::string>{"TapButton.mp3", voiceOf(2, last.tag())}));
    host().advance(1.1);
    // One place was left for this object, and its 100 shows that the hint went there.
    EXPECT_EQ(view.emptyPlacesOf(last.tag()).front()->opacity(), 100);
}

TEST_F(GroupCardTest, AHintWithNoTrayCardLeftIsOnlyTheButtonPress) {
    const GroupView view = startAndOpen();
    for (engine::Sprite* card : view.tray) {
        // Parking the cards by hand stands in for a tray that has been played empty; the hint goes
        // by position.
        card->setPosition(kParked);
    }
    const std::size_t before = mark();
    tapNode(*view.hint);
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{"TapButton.mp3"});
    for (engine::Sprite* place : view.group) {
        // No running action means that no place has begun to pulse, even though all of them are
        // still empty.
        EXPECT_EQ(place->numberOfRunningActions(), 0);
    }
}

TEST_F(GroupCardTest, AHeadSpeaksAtMostOnceASecondAndATapWithinItGoesOnToTheTray) {
    const GroupView view = startAndOpen();
    engine::Sprite& head = *view.group[5];
    const std::string voice = voiceOf(2, head.tag() - 200);
    // A tray card under the head: a tap within the voice's second picks it up instead.
    engine::Sprite& card = *view.tray[1];
    // Head and card are children of the same layer, so the position can be copied without
    // conversion.
    card.setPosition(head.position());
    const std::size_t before = mark();
    tapNode(head);
    // The list holds the voice alone, so the head took the touch and the card beneath it was not
    // picked up.
    EXPECT_EQ(gametest::effectsSince(audio(), before), std::vector<std::string>{voice});
    EXPECT_EQ(view.game->heldCard(), -1);
    host().advance(0.5);
    tapNode(head);
    EXPECT_EQ(gametest::effectCount(audio(), voice, before), 1);
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", before), 1) << "the tap went on to the tray";
    ASSERT_TRUE(waitForGate(view, 1.0));  // the pick-up's release shakes the card back
    // With the 0.5 s above and the 0.55 s of the shake this makes well over a second since the
    // head spoke.
    host().advance(0.5);
    tapNode(head);
    EXPECT_EQ(gametest::effectCount(audio(), voice, before), 2) << "a second later it speaks again";
}

/// A second finger touches while the first holds a card, claimed or not: its moves never drag the held card.
struct ClaimCase {
    const char* name;
    // When both flags are set this one wins, as the test asks for it first.
    bool onHead;  // else on the Hint button, else (both false) on nothing
    bool onHint;
};

void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupClaimTest : public GroupCardTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(GroupClaimTest, AnotherFingersMovesNeverMoveTheHeldCard) {
    const GroupView view = startAndOpen();
    engine::Sprite& card = *view.tray[3];
    pickUp(card);
    // Noted after the pick-up, so a change made by the pick-up itself is not taken for a drag by
    // the other finger.
    const engine::Vec2 held = card.position();
    const engine::Vec2 where = GetParam().onHead   ? gametest::worldPosition(*view.group[0])
                               : GetParam().onHint ? gametest::worldPosition(*view.hint)
                                                   : view.game->convertToWorldSpace({512, 250});
    secondFinger("down", where);
    // A clear step of 40 downwards, so a card that followed the wrong finger would be seen to
    // move.
    secondFinger("move", where + engine::Vec2{0, -40});
    host().stepFrame();
    EXPECT_EQ(card.position(), held);
    secondFinger("up", where + engine::Vec2{0, -40});
    host().stepFrame();
    // 3 is the index of the card picked up above, so the first finger still holds it.
    EXPECT_EQ(view.game->heldCard(), 3) << "the other finger's lift does not release it";
}

INSTANTIATE_TEST_SUITE_P(Touches, GroupClaimTest,
                         ::testing::Values(ClaimCase{"HeadTap", true, false}, ClaimCase{"HintPress", false, true},
                                           ClaimCase{"Nothing", false, false}),
                         [](const ::testing::TestParamInfo<ClaimCase>& p) { return std::string(p.param.name); });

TEST_F(GroupCardTest, TouchesAndTheBackKeyWhileInputIsClosedAreDropped) {
    const GroupView view = start();
    host().advanceTo(2.5);  // the turn is dealing: input opens at 4.5 s
    const std::size_t before = mark();
    // At 2.5 s, 1.5 s into the turn, head A has landed and turned, so the closed gate is what
    // keeps it silent and not its absence.
    tapNode(*view.group[0]);
    tapNode(*view.home);
    host().backKey();
    host().stepFrame();
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 0);
    EXPECT_EQ(effectsStartingWith("Lang_1_Level_2_").size(), 0U) << "the head does not speak yet";
    // The same layer still runs, so neither the Home tap nor the back key has left the game.
    EXPECT_EQ(gametest::runningLayer<GroupCard>(host()), view.game);
}

}  // namespace
