// Scene dumps as JSON (what tests and the headless runner read) and class names of game nodes.

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/scene_dump.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

/// Game-side layer classes, outside the engine's namespace.
class DumpTestScreen : public engine::Layer {};
// A second game class, so the running-screen test can tell the first matching child from a later
// one.
class OtherDumpTestScreen : public engine::Layer {};

namespace enginetest {
namespace {

using namespace engine;

class DumpTest : public EngineTest {};

// The class name comes from the object's real type, while kind() stays "Layer" because the
// subclass overrides nothing. Plain engine objects give an empty class name.
TEST_F(DumpTest, ClassNameIsTheGameClassOrEmptyForEngineClasses) {
    auto screen = makeRef<DumpTestScreen>();
    EXPECT_EQ(screen->className(), "DumpTestScreen");
    EXPECT_EQ(Layer::create()->className(), "");
    EXPECT_EQ(Scene::create()->className(), "");
    EXPECT_EQ(screen->kind(), "Layer");
}

// The search passes over the plain layer, whose class name is empty, so the answer stays "Scene"
// until a game-side child is added. With two of those, the one added first wins.
TEST_F(DumpTest, RunningScreenIsTheFirstGameClassChildElseTheScenesKind) {
    EXPECT_EQ(runningScreenName(), "Scene");  // the fixture's empty scene
    scene->addChild(Layer::create());
    EXPECT_EQ(runningScreenName(), "Scene");
    scene->addChild(makeRef<DumpTestScreen>());
    scene->addChild(makeRef<OtherDumpTestScreen>());
    EXPECT_EQ(runningScreenName(), "DumpTestScreen");
}

// A plain TEST, since the fixture's constructor would already have started a scene.
TEST(RunningScreenTest, NoneWhileNoSceneRuns) {
    const HeadlessHost fresh{{1024, 768}};  // a new session has no scene yet
    EXPECT_EQ(runningScreenName(), "none");
}

TEST_F(DumpTest, WritesEveryFieldWithChildrenInDrawingOrder) {
    auto screen = makeRef<DumpTestScreen>();
    screen->init();
    // The quotes in the name must come out escaped in the "file" field.
    auto card = Sprite::create("Card \"1\".png");
    // 100000 must be written without an exponent, and 0.25 with its fraction.
    card->setPosition(100000.0F, 0.25F);
    card->setTag(7);
    card->setScale(0.5F, 2.0F);
    card->setRotation(-3.0F);
    card->setOpacity(254);
    card->setColor({1, 2, 3});
    card->setVisible(false);
    // No frame runs between this and the dump, so the action is counted as 1 while the opacity
    // still reads 254.
    card->runAction(FadeIn::create(1.0F));
    screen->addChild(card, 5);
    // Added second but with z -2, so it is listed before the card with z 5: the children follow
    // drawing order, not the order of adding.
    screen->addChild(Node::create(), -2);
    const std::string json = dumpNodeJson(*screen);
    EXPECT_EQ(
        json,
        R"({"type":"Layer","class":"DumpTestScreen","file":"","text":"","tag":-1,"x":0,"y":0,"w":1024,"h":768,)"
        R"("ax":0.5,"ay":0.5,"sx":1,"sy":1,"rot":0,"op":255,"color":[255,255,255],"z":0,"visible":true,)"
        R"("actions":0,"children":[)"
        R"({"type":"Node","class":"","file":"","text":"","tag":-1,"x":0,"y":0,"w":0,"h":0,"ax":0.5,"ay":0.5,)"
        R"("sx":1,"sy":1,"rot":0,"op":255,"color":[255,255,255],"z":-2,"visible":true,"actions":0,"children":[]},)"
        R"({"type":"Sprite","class":"","file":"Card \"1\".png","text":"","tag":7,"x":100000,"y":0.25,"w":64,)"
        R"("h":64,"ax":0.5,"ay":0.5,"sx":0.5,"sy":2,"rot":-3,"op":254,"color":[1,2,3],"z":5,"visible":false,)"
        R"("actions":1,"children":[]}]})");
}

TEST(JsonTest, StringsAreEscaped) {
    EXPECT_EQ(jsonString("a\"b\\c\nd\te\x01"), R"("a\"b\\c\nd\te\u0001")");
    EXPECT_EQ(jsonString("Größe"), "\"Größe\"");
}

// The text is the shortest that reads back to the same float: 0.1F gives "0.1", not the longer
// digits of its value as a double. JSON has no infinity, so that becomes null.
TEST(JsonTest, NumbersAreShortAndReadBackExactly) {
    EXPECT_EQ(jsonNumber(0.1F), "0.1");
    EXPECT_EQ(jsonNumber(512.0F), "512");
    EXPECT_EQ(jsonNumber(-0.75F), "-0.75");
    EXPECT_EQ(jsonNumber(100000.0F), "100000");
    EXPECT_EQ(jsonNumber(1.17549435e-38F), "1.1754944e-38");
    EXPECT_EQ(jsonNumber(std::numeric_limits<float>::infinity()), "null");
}

}  // namespace
}  // namespace enginetest
