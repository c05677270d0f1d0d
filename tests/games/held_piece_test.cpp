// The piece a finger holds in the three drag games: it follows only the finger that picked it up, the other
// finger still presses the buttons, and a grouping card already placed cannot be taken again while it flies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game_test_support.h"
#include "games/GroupCard.h"
#include "games/MatchCard.h"
#include "games/PairCard.h"

namespace {

using gametest::HeadlessFixture;
using gametest::theSprite;
using gametest::voiceOf;

/// The sprites that are direct children of the game layer and show `file`.
std::vector<engine::Sprite*> layerSprites(engine::Layer& game, const std::string& file) {
    std::vector<engine::Sprite*> found;
    for (const engine::Ref<engine::Node>& child : game.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite != nullptr && sprite->fileName() == file) {
            found.push_back(sprite);
        }
    }
    return found;
}

/// A drag game as the test plays it: how to build it, which piece to take, and where (a layer point) that
/// piece is answered right.
struct DragGameCase {
    const char* name;
    engine::Ref<engine::Scene> (*create)();
    /// The piece to pick up once input is open.
    std::function<engine::Sprite*(engine::Layer&)> piece;
    /// The layer point over which the piece is a right move.
    std::function<engine::Vec2(engine::Layer&, const engine::Sprite&)> rightPoint;
};

void PrintTo(const DragGameCase& c, std::ostream* os) {
    *os << c.name;
}

/// The sprite among `sprites` with `tag` and z-order `z`, or null.
engine::Sprite* withTag(const std::vector<engine::Sprite*>& sprites, int tag, int z) {
    for (engine::Sprite* s : sprites) {
        if (s->tag() == tag && s->localZOrder() == z) {
            return s;
        }
    }
    return nullptr;
}

const std::vector<DragGameCase>& dragGames() {
    static const std::vector<DragGameCase> games{
        {"Match", &MatchCard::createScene,
         [](engine::Layer& game) -> engine::Sprite* {
             for (engine::Sprite* s : layerSprites(game, "FlashCard_1.png")) {
                 if (s->localZOrder() == 5) {
                     return s;  // the one turned-up deck card
                 }
             }
             return nullptr;
         },
         [](engine::Layer& game, const engine::Sprite& held) {
             return withTag(layerSprites(game, "FlashCard_1.png"), held.tag(), 1)->position();
         }},
        {"Pair", &PairCard::createScene,
         [](engine::Layer& game) { return layerSprites(game, "FlashCardCut_1.png").front(); },
         [](engine::Layer& game, const engine::Sprite& held) {
             const engine::Sprite* card = withTag(layerSprites(game, "FlashCard_1.png"), held.tag(), 1);
             return card->position() - engine::Vec2{card->contentSize().width * 0.25F, 0.0F};
         }},
        {"Group", &GroupCard::createScene,
         [](engine::Layer& game) {
             for (engine::Sprite* s : layerSprites(game, "FlashCard_1.png")) {
                 if (s->localZOrder() == 1 && s->isVisible()) {
                     return s;  // the first tray card of the first batch
                 }
             }
             return static_cast<engine::Sprite*>(nullptr);
         },
         [](engine::Layer& game, const engine::Sprite& held) {
             return withTag(layerSprites(game, "FlashCard_1.png"), held.tag(), 0)->position();
         }},
    };
    return games;
}

class HeldPieceTest : public HeadlessFixture, public ::testing::WithParamInterface<DragGameCase> {
protected:
    engine::Layer* startAndOpen() {
        run(GetParam().create());
        host().stepFrame();
        auto* game = gametest::runningLayer<engine::Layer>(host());
        home_ = theSprite(*game, "Button_Home.png");
        EXPECT_TRUE(waitForGate());
        return game;
    }
    bool waitForGate() {
        const double end = now() + 5.0;
        while (home_->opacity() != 255 && now() < end) {
            host().stepFrame();
        }
        return home_->opacity() == 255;
    }
    /// A layer point that lies on no sprite of the game layer (the backdrops are colour layers).
    static engine::Vec2 pointOnNothing(engine::Layer& game) {
        for (int row = 25; row < 70; ++row) {
            for (int column = 5; column < 100; ++column) {
                const float x = 10.0F * static_cast<float>(column);
                const float y = 10.0F * static_cast<float>(row);
                bool free = true;
                for (const engine::Ref<engine::Node>& child : game.children()) {
                    if (dynamic_cast<engine::Sprite*>(child.get()) != nullptr &&
                        child->fileName().rfind("Level_BG_", 0) != 0 && child->boundingBox().containsPoint({x, y})) {
                        free = false;
                        break;
                    }
                }
                if (free) {
                    return {x, y};
                }
            }
        }
        ADD_FAILURE() << "no free point";
        return {};
    }
    void touch(engine::TouchPhase phase, engine::Layer& game, engine::Vec2 layerPoint, int finger) {
        const engine::Vec2 world = game.convertToWorldSpace(layerPoint);
        switch (phase) {
            case engine::TouchPhase::Down:
                host().touchDown(world, finger);
                break;
            case engine::TouchPhase::Move:
                host().touchMove(world, finger);
                break;
            default:
                host().touchUp(world, finger);
                break;
        }
        host().stepFrame();
    }

    engine::Sprite* home_ = nullptr;
};

TEST_P(HeldPieceTest, AHeldPieceFollowsOnlyTheFingerThatPickedItUp) {
    engine::Layer* game = startAndOpen();
    engine::Sprite* piece = GetParam().piece(*game);
    ASSERT_NE(piece, nullptr);
    const int object = piece->tag();
    const engine::Vec2 right = GetParam().rightPoint(*game, *piece);
    const engine::Vec2 nothing = pointOnNothing(*game);
    const std::size_t before = mark();

    touch(engine::TouchPhase::Down, *game, piece->position(), 0);
    const engine::Vec2 held = piece->position();
    touch(engine::TouchPhase::Down, *game, nothing, 1);
    touch(engine::TouchPhase::Move, *game, right, 1);
    EXPECT_EQ(piece->position(), held) << "the second finger moved the piece";
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, object), before), 0) << "the second finger answered";
    touch(engine::TouchPhase::Up, *game, right, 1);
    EXPECT_EQ(home_->opacity(), 255) << "the second finger's lift released the piece";
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 0);

    // The first finger still holds it and answers right.
    touch(engine::TouchPhase::Move, *game, right, 0);
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, object), before), 1);
    touch(engine::TouchPhase::Up, *game, right, 0);
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", before), 0);
}

TEST_P(HeldPieceTest, TheOtherFingerStillPressesHintAndHome) {
    engine::Layer* game = startAndOpen();
    engine::Sprite* piece = GetParam().piece(*game);
    ASSERT_NE(piece, nullptr);
    engine::Sprite* hint = theSprite(*game, "Button_Hint.png");
    touch(engine::TouchPhase::Down, *game, piece->position(), 0);
    const std::size_t before = mark();
    touch(engine::TouchPhase::Down, *game, hint->position(), 1);
    touch(engine::TouchPhase::Up, *game, hint->position(), 1);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 1) << "Hint";
    int names = 0;
    for (const std::string& file : gametest::effectsSince(audio(), before)) {
        names += file.rfind("Lang_1_Level_2_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(names, 1) << "the hint names an object";
    touch(engine::TouchPhase::Down, *game, home_->position(), 2);
    EXPECT_EQ(gametest::effectCount(audio(), "TapButton.mp3", before), 2) << "Home";
    host().advance(0.5);
    EXPECT_NE(gametest::runningLayer<engine::Layer>(host()), game) << "Home left the game";
}

INSTANTIATE_TEST_SUITE_P(DragGames, HeldPieceTest, ::testing::ValuesIn(dragGames()),
                         [](const ::testing::TestParamInfo<DragGameCase>& p) { return std::string(p.param.name); });

/// The grouping game: a placed card flies onto its place for 0.4 s; touching it then takes nothing.
class PlacedCardTest : public HeldPieceTest {};

TEST_F(PlacedCardTest, APlacedCardStillFlyingCannotBeTakenAgain) {
    engine::Layer* game = [this] {
        run(GroupCard::createScene());
        host().stepFrame();
        auto* layer = gametest::runningLayer<engine::Layer>(host());
        home_ = theSprite(*layer, "Button_Home.png");
        EXPECT_TRUE(waitForGate());
        return layer;
    }();
    engine::Sprite* card = dragGames()[2].piece(*game);
    ASSERT_NE(card, nullptr);
    const int object = card->tag();
    const std::size_t before = mark();
    touch(engine::TouchPhase::Down, *game, card->position(), 0);
    touch(engine::TouchPhase::Move, *game, dragGames()[2].rightPoint(*game, *card), 0);
    touch(engine::TouchPhase::Up, *game, card->position(), 0);
    ASSERT_EQ(gametest::effectCount(audio(), voiceOf(2, object), before), 1);
    const std::size_t placed = mark();

    // Still flying: a tap on it, then a drag from it onto the other empty place of its object.
    touch(engine::TouchPhase::Down, *game, card->position(), 0);
    touch(engine::TouchPhase::Up, *game, card->position(), 0);
    touch(engine::TouchPhase::Down, *game, card->position(), 0);
    if (engine::Sprite* other = withTag(layerSprites(*game, "FlashCard_1.png"), object, 0)) {
        touch(engine::TouchPhase::Move, *game, other->position(), 0);
        touch(engine::TouchPhase::Up, *game, other->position(), 0);
    }
    EXPECT_EQ(gametest::effectCount(audio(), "TapItem.mp3", placed), 0) << "the flying card was picked up";
    EXPECT_EQ(gametest::effectCount(audio(), "WrongPut.mp3", placed), 0);
    EXPECT_EQ(gametest::effectCount(audio(), voiceOf(2, object), placed), 0) << "one card filled two places";
    int filled = 0;
    for (engine::Sprite* s : layerSprites(*game, "FlashCard_1.png")) {
        filled += s->localZOrder() == 0 && s->tag() == GroupCard::kFilledTag ? 1 : 0;
    }
    EXPECT_EQ(filled, 1);
}

}  // namespace
