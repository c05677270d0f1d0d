// Every screen in every window shape: the title, the map, the chooser, the parental gate, the settings popup,
// a match game in play and its card review, a pairing game in play, a grouping game's first turn, an odd-one-out
// deal and the find game's farm scene, each checked by the layout rules (buttons wholly on screen, popup panels holding
// their contents, labels on screen, cards in play nine tenths on screen, resting cards held by their tray panel,
// the review's flying cards on screen side to side); and small scenes that show each rule catching its fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "games/CardFly.h"
#include "shell/settings.h"
#include "tests/screens/screen_test_support.h"
#include "tests/support/layout_check.h"
#include "tests/support/players/match_player.h"

namespace {

using scenetest::findAll;
using scenetest::findByFile;

class WindowShapeTest : public screentest::ScreenTest, public ::testing::WithParamInterface<layoutcheck::WindowShape> {
protected:
    /// The layout faults of the running scene, each prefixed with the screen's name.
    void expectLaidOut(const std::string& screen) {
        ASSERT_NE(scene(), nullptr) << screen;
        const std::vector<std::string> faults = layoutcheck::checkLayout(*scene(), designSize());
        for (const std::string& fault : faults) {
            ADD_FAILURE() << screen << ": " << fault;
        }
    }

    [[nodiscard]] engine::Size designSize() const {
        const engine::Size window = GetParam().pixels;
        return window.width > window.height ? engine::Size{1024, 768} : engine::Size{768, 1024};
    }

    /// Taps the first sprite showing `file`, failing when there is none.
    void tapFile(const std::string& file) {
        engine::Node* node = findByFile(scene(), file);
        ASSERT_NE(node, nullptr) << file;
        tapNode(*node);
    }

    /// Answers the parental gate from its question "a + b =".
    void answerGate() {
        std::vector<engine::Node*> labels = findAll(scene(), [](const engine::Node& n) {
            return n.kind() == "Label" && n.text().find('+') != std::string::npos;
        });
        ASSERT_EQ(labels.size(), 1U);
        int first = 0;
        int second = 0;
        ASSERT_EQ(std::sscanf(labels.front()->text().c_str(), "%d + %d", &first, &second), 2);
        const int sum = first + second;
        for (const int digit : {sum / 10, sum % 10}) {
            std::vector<engine::Node*> buttons = findAll(scene(), [digit](const engine::Node& n) {
                return n.fileName() == "ParentalControlBtn.png" && n.tag() == digit;
            });
            ASSERT_EQ(buttons.size(), 1U);
            tapNode(*buttons.front());
            advance(0.1);
        }
    }
};

TEST_P(WindowShapeTest, EveryScreenKeepsItsButtonsPanelsAndCardsOnScreen) {
    launchApp(GetParam().pixels);

    advanceTo(8.0);  // the title's words have all popped
    expectLaidOut("title");

    advanceTo(12.5);  // the map, after the first-visit greeting
    expectLaidOut("map");

    tapFile("Level_1.png");
    advance(1.5);
    expectLaidOut("chooser");
    tapFile("Button_Close.png");
    advance(2.0);

    tapFile("Button_Settings.png");
    advance(1.5);
    expectLaidOut("parental gate");
    answerGate();
    advance(0.2);
    expectLaidOut("parental gate answered");
    advance(2.5);
    ASSERT_NE(findByFile(scene(), "SettingPopup.png"), nullptr) << "the settings popup opens after the gate";
    expectLaidOut("settings popup");
    tapFile("Button_Close.png");
    advance(2.0);

    tapFile("Level_1.png");
    advance(1.5);
    tapFile("SubLevel_1.png");
    advance(4.0);
    ASSERT_NE(findByFile(scene(), "Button_Home.png"), nullptr) << "the match game starts";
    expectLaidOut("match game");
    ASSERT_EQ(players::playMatch(host()).size(), 12U) << "the whole match game is played";
    advance(2.0);  // the review has thrown its first cards, RePlay and Next answer
    ASSERT_NE(scenetest::findClass<CardFly>(scene()), nullptr) << "the card review runs";
    expectLaidOut("card review");

    // The pairing game: back to the map, the chooser's second picture, the first deal landed.
    tapFile("Button_Home.png");
    advance(2.5);
    tapFile("Level_1.png");
    advance(1.5);
    tapFile("SubLevel_2.png");
    advance(4.0);  // the first deal has landed
    ASSERT_NE(findByFile(scene(), "FlashCardCut_1.png"), nullptr) << "the pairing game starts";
    expectLaidOut("pairing game");

    // The grouping game: back to the map, the chooser's third picture, the first turn dealt and open.
    tapFile("Button_Home.png");
    advance(2.5);  // the map takes touches a second after it is built
    tapFile("Level_1.png");
    advance(1.5);
    tapFile("SubLevel_3.png");
    advance(5.5);
    ASSERT_NE(findByFile(scene(), "Level_BG_1.jpg"), nullptr) << "the grouping game starts";
    expectLaidOut("grouping game");

    // The odd-one-out game: back to the map, the chooser's fifth picture, the first deal open.
    tapFile("Button_Home.png");
    advance(2.5);
    tapFile("Level_1.png");
    advance(1.5);
    tapFile("SubLevel_5.png");
    advance(3.5);  // the first deal has turned and input is open
    ASSERT_EQ(scene()->children().front()->className(), "OddItems") << "the odd-one-out game starts";
    expectLaidOut("odd one out");

    // The find game: back to the map, the chooser's fourth picture, the first card up and input open.
    tapFile("Button_Home.png");
    advance(2.5);
    tapFile("Level_1.png");
    advance(1.5);
    tapFile("SubLevel_4.png");
    advance(3.0);
    ASSERT_EQ(scene()->children().front()->className(), "FindItems") << "the find game starts";
    expectLaidOut("find the items");
}

/// A card dropping in from above carries its pictures: neither is judged until the card comes to rest.
class MovingCardTest : public screentest::ScreenTest {};

TEST_F(MovingCardTest, PicturesOfACardStillMovingAreCheckedOnlyOnceItRests) {
    useWindow({1024, 768});
    engine::Ref<engine::Scene> root = engine::Scene::create();
    engine::Ref<engine::Sprite> card = engine::Sprite::create("FlashCard_1.png");
    card->setPosition({512, 1500});  // above the screen
    card->addChild(engine::Sprite::create("FlashCardCut_2.png"));
    root->addChild(card);
    run(root);
    card->runAction(engine::DelayTime::create(1.0F));
    EXPECT_EQ(layoutcheck::checkLayout(*root, {1024, 768}), std::vector<std::string>{});
    card->stopAllActions();
    EXPECT_EQ(layoutcheck::checkLayout(*root, {1024, 768}).size(), 2U)
        << "at rest off screen: the card and its cut-out";
}

/// A card resting on a game's deck or tray panel lies wholly on it; one moving, or resting off the panel, is
/// not held to it.
struct TrayCase {
    const char* name;
    engine::Vec2 card;  // the card's position; the panel spans x 333..691 and y 0..262
    bool moving;
    bool fault;
};

void PrintTo(const TrayCase& c, std::ostream* os) {
    *os << c.name;
}

class TrayPanelCheckTest : public screentest::ScreenTest, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayPanelCheckTest, ARestingCardOnTheTrayPanelLiesWhollyOnIt) {
    useWindow({1024, 768});
    engine::Ref<engine::Scene> root = engine::Scene::create();
    engine::Ref<engine::Layer> game = engine::Layer::create();
    engine::Ref<engine::ColorLayer> panel = engine::ColorLayer::create({200, 100, 50, 255});
    panel->setTag(100100100);
    panel->setScale(0.35F);
    panel->setPositionY(-256.0F);
    game->addChild(panel);
    engine::Ref<engine::Sprite> card = engine::Sprite::create("FlashCard_1.png");
    card->setScale(0.7F);
    card->setPosition(GetParam().card);
    game->addChild(card);
    root->addChild(game);
    run(root);
    if (GetParam().moving) {
        card->runAction(engine::DelayTime::create(1.0F));
    }
    int overhangs = 0;
    for (const std::string& fault : layoutcheck::checkLayout(*root, {1024, 768})) {
        overhangs += fault.find("overhangs its tray panel") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(overhangs, GetParam().fault ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, TrayPanelCheckTest,
                         ::testing::Values(TrayCase{"Inside", {512, 130}, false, false},
                                           TrayCase{"OverTheLeftEdge", {360, 130}, false, true},
                                           TrayCase{"OverTheRightEdge", {680, 130}, false, true},
                                           TrayCase{"MovingOverTheEdge", {360, 130}, true, false},
                                           TrayCase{"CentreOffThePanel", {512, 400}, false, false}),
                         [](const ::testing::TestParamInfo<TrayCase>& p) { return std::string(p.param.name); });

/// The card review's cards: wholly on screen from side to side while their centre is within the screen's height.
class ReviewCardCheckTest : public screentest::ScreenTest {};

TEST_F(ReviewCardCheckTest, AFlyingCardWithinTheScreensHeightMustNotPassItsSide) {
    useWindow({1024, 768});
    engine::Ref<engine::Scene> root = engine::Scene::create();
    engine::Ref<CardFly> review = CardFly::create();
    root->addChild(review);
    run(root);
    host().stepFrame();
    const auto faultsWithCardAt = [&](engine::Vec2 at) {
        for (const engine::Ref<engine::Sprite>& card : review->cards()) {
            card->stopAllActions();
            card->setPosition({0, -1000});
        }
        review->cards().front()->setPosition(at);
        int past = 0;
        for (const std::string& fault : layoutcheck::checkLayout(*root, {1024, 768})) {
            past += fault.find("review card past the screen's side") != std::string::npos ? 1 : 0;
        }
        return past;
    };
    EXPECT_EQ(faultsWithCardAt({512, 400}), 0);
    EXPECT_EQ(faultsWithCardAt({1000, 400}), 1) << "past the right side";
    EXPECT_EQ(faultsWithCardAt({20, 700}), 1) << "past the left side";
    EXPECT_EQ(faultsWithCardAt({1000, -100}), 0) << "below the screen, on its way up";
}

INSTANTIATE_TEST_SUITE_P(AllShapes, WindowShapeTest, ::testing::ValuesIn(layoutcheck::windowShapes()),
                         [](const ::testing::TestParamInfo<layoutcheck::WindowShape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
