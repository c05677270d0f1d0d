// Launch: the settings' starting values, the GL attributes, the view set-up, and the phone adaptation table.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/PomvillaApp.h"
#include "app/app_entry.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/log.h"
#include "engine/view.h"
#include "shell/settings.h"
#include "tests/support/settings_reset.h"

namespace {

/// The settings as they stand, compared field by field.
struct SettingsSnapshot {
    // The three numbers are copied with the same fixed width as the settings, so the snapshot's
    // braces convert nothing.
    std::int32_t language;
    std::int32_t level;
    std::int32_t music;
    bool phone;
    float scale;
    float posChange;
    bool permitted;
};

// The values are matched to the fields by position, so this list must keep the order of the
// struct. Swapping two of the same type, such as phoneScale and phonePosChange, would still
// compile.
SettingsSnapshot snapshot() {
    return {whichLanguage, whichLevel, Music, isPhone, phoneScale, phonePosChange, isParentalControlPermitted};
}

// Taken during static initialisation, before any test can write the settings.
const SettingsSnapshot kAtProcessStart = snapshot();

// Reads the snapshot and not the live settings, which other tests in the same process may have
// changed by the time this one runs.
TEST(Settings, StartAtTheirLaunchValues) {
    // The type checks happen at compile time. Changing a setting's type, for example to a 64-bit
    // integer, stops this test from building instead of failing it at run time.
    static_assert(std::is_same_v<decltype(whichLanguage), std::int32_t>);
    static_assert(std::is_same_v<decltype(whichLevel), std::int32_t>);
    static_assert(std::is_same_v<decltype(Music), std::int32_t>);
    static_assert(std::is_same_v<decltype(isPhone), bool>);
    static_assert(std::is_same_v<decltype(phoneScale), float>);
    static_assert(std::is_same_v<decltype(phonePosChange), float>);
    static_assert(std::is_same_v<decltype(isParentalControlPermitted), bool>);
    EXPECT_EQ(kAtProcessStart.language, 1);
    EXPECT_EQ(kAtProcessStart.level, 0);
    EXPECT_EQ(kAtProcessStart.music, 1);
    EXPECT_FALSE(kAtProcessStart.phone);
    // An exact comparison is fine here, as 1 and 0 have exact float values.
    EXPECT_EQ(kAtProcessStart.scale, 1.0F);
    EXPECT_EQ(kAtProcessStart.posChange, 0.0F);
    EXPECT_FALSE(kAtProcessStart.permitted);
}

/// Each case starts with fresh settings and no application object, and leaves none behind.
class LaunchTest : public ::testing::Test {
protected:
    // The reset comes before each test body, so values that an earlier test's launch worked out,
    // such as a phone scale of 0.75, don't carry over.
    void SetUp() override { testsupport::resetSettings(); }
    void TearDown() override {
        // Runs for every case, including those that already stopped the application themselves;
        // stopping with none alive is allowed. The settings are reset after it, so nothing the
        // shutdown might write survives.
        pomvilla::stopApplication();
        testsupport::resetSettings();
    }
};

// The attributes are read between start and launch, so the application must be able to give them
// before any scene or view set-up has run.
TEST_F(LaunchTest, AsksForRgba8888Depth24Stencil8WithoutMultisampling) {
    engine::HeadlessHost host({1024, 768});
    pomvilla::startApplication();
    ASSERT_NE(engine::Application::current(), nullptr);
    const engine::GlContextAttributes a = engine::Application::current()->glContextAttributes();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisampling, 0);
}

TEST_F(LaunchTest, SetsUpTheDirectorAndRunsAFirstScene) {
    engine::HeadlessHost host({1024, 768});
    engine::Director& director = engine::Director::instance();
    // Stats and interval are first set to the opposite of what launch must leave, so the checks
    // below can't pass just because the director already had those values.
    director.setDisplayStats(true);
    director.setAnimationInterval(1.0 / 30.0);
    // Taken before the application starts, to prove that launch keeps this very view and doesn't
    // replace it.
    engine::View* hostView = director.view();
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    EXPECT_EQ(director.view(), hostView) << "an existing view is kept";
    EXPECT_FALSE(director.isDisplayingStats());
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(director.isProjection2D());
    EXPECT_NE(director.runningScene(), nullptr);
}

// There is no headless host here, because one would supply a view. Launch is therefore called on
// the application itself, after a reset has left the director without a view.
TEST_F(LaunchTest, CreatesAViewNamedPomvillaWhenTheHostGaveNone) {
    engine::Director::reset();
    ASSERT_EQ(engine::Director::instance().view(), nullptr);
    pomvilla::startApplication();
    ASSERT_TRUE(engine::Application::current()->launch());
    engine::View* view = engine::Director::instance().view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name(), "Pomvilla");
    pomvilla::stopApplication();
    // Resets the director once more so that the view made in this test isn't left for the next
    // one.
    engine::Director::reset();
}

/// One window size and what launch must make of it.
struct WindowCase {
    // The design size shows the orientation launch picks: 1024 by 768 when the window is wider
    // than tall, otherwise 768 by 1024. A square window counts as not wider.
    const char* name;
    engine::Size window;
    engine::Size design;
    bool phone;
    float scale;
    float posChange;
};

/// Names the case in test output.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// Phone values worked out by hand: ratio = short / long, scale = ratio / 0.75, change = (1024 - 1024 * scale) / 2.
const WindowCase kWindowCases[] = {
    {"tablet_landscape_exactly_3_to_4", {1024, 768}, {1024, 768}, false, 1.0F, 0.0F},
    {"tablet_portrait_exactly_3_to_4", {768, 1024}, {768, 1024}, false, 1.0F, 0.0F},
    {"phone_landscape_16_to_9", {1920, 1080}, {1024, 768}, true, 0.75F, 128.0F},
    {"phone_portrait_9_to_16", {1080, 1920}, {768, 1024}, true, 0.75F, 128.0F},
    {"square_takes_portrait_branch", {800, 800}, {768, 1024}, false, 1.0F, 0.0F},
    // 1080 / 2340 = 0.461538..., scale 0.615384..., change (1024 - 630.15...) / 2 = 196.923...
    {"tall_phone_landscape", {2340, 1080}, {1024, 768}, true, 0.6153846F, 196.92308F},
    // 768 / 1025 = 0.7492683 is just under 3:4: scale 0.99902439, change 0.5.
    {"just_under_3_to_4", {1025, 768}, {1024, 768}, true, 0.99902439F, 0.5F},
    // Wider than 3:4 the other way (a 4:3 screen shown tall): 960 / 1200 = 0.8, no phone.
    {"portrait_wider_than_3_to_4", {960, 1200}, {768, 1024}, false, 1.0F, 0.0F},
};

// LaunchTest already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class LaunchWindowTest : public LaunchTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LaunchWindowTest, PicksOrientationAndPhoneValues) {
    const WindowCase& c = GetParam();
    engine::HeadlessHost host(c.window);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    const engine::View* view = engine::Director::instance().view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frameSize(), c.window) << "the window itself is left alone";
    EXPECT_EQ(view->designResolutionSize(), c.design);
    EXPECT_EQ(engine::Director::instance().winSize(), c.design);
    EXPECT_EQ(isPhone, c.phone);
    // The scale is near 1 and gets a tight tolerance. The shift can reach the hundreds, where
    // float steps are coarser, so it gets a wider one.
    EXPECT_NEAR(phoneScale, c.scale, 1e-5);
    EXPECT_NEAR(phonePosChange, c.posChange, 1e-3);
}

TEST_P(LaunchWindowTest, FirstSceneIsTheMainScreenScaledAlongItsLongAxis) {
    const WindowCase& c = GetParam();
    engine::HeadlessHost host(c.window);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    const engine::Node* scene = engine::Director::instance().runningScene();
    ASSERT_NE(scene, nullptr);
    // The list must not be empty before front() is used on it.
    ASSERT_FALSE(scene->children().empty());
    const engine::Node& root = *scene->children().front();
    EXPECT_EQ(root.className(), "MainScreen");
    // Only the long axis takes the phone scale. The 1080 by 1920 case has a portrait design area,
    // so its root must have scaleX 1 and scaleY 0.75; for 1920 by 1080 it is the other way round.
    const bool landscape = c.design.width > c.design.height;
    EXPECT_NEAR(root.scaleX(), landscape ? c.scale : 1.0F, 1e-5);
    EXPECT_NEAR(root.scaleY(), landscape ? 1.0F : c.scale, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Windows, LaunchWindowTest, ::testing::ValuesIn(kWindowCases),
                         [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// Each axis has its own factor: 1920 / 1024 = 1.875 across and 1080 / 768 = 1.40625 down. The y
// axis also flips, so the design's top edge at y 768 lands on window y 0 and its bottom edge at 0
// lands on 1080.
TEST_F(LaunchTest, ExactFitMapsTheDesignAreaOntoTheWholeWindow) {
    engine::HeadlessHost host({1920, 1080});
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    const engine::View* view = engine::Director::instance().view();
    // Corners map to corners on each axis separately (window pixels, y down).
    const engine::Vec2 topRight = view->designToWindow({1024, 768});
    EXPECT_NEAR(topRight.x, 1920.0F, 1e-3);
    EXPECT_NEAR(topRight.y, 0.0F, 1e-3);
    const engine::Vec2 bottomLeft = view->designToWindow({0, 0});
    EXPECT_NEAR(bottomLeft.x, 0.0F, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 1080.0F, 1e-3);
}

// The zero count at the start relies on earlier tests having stopped their application, which the
// fixture's teardown does. The second start must leave one live object, not two, and a single stop
// must then clear both the count and the current pointer.
TEST_F(LaunchTest, StartingAgainLeavesExactlyOneApplicationObject) {
    engine::HeadlessHost host({1024, 768});
    ASSERT_EQ(pomvilla::PomvillaApp::liveCount(), 0);
    pomvilla::startApplication();
    EXPECT_EQ(pomvilla::PomvillaApp::liveCount(), 1);
    pomvilla::startApplication();
    EXPECT_EQ(pomvilla::PomvillaApp::liveCount(), 1);
    EXPECT_NE(engine::Application::current(), nullptr);
    pomvilla::stopApplication();
    EXPECT_EQ(pomvilla::PomvillaApp::liveCount(), 0);
    EXPECT_EQ(engine::Application::current(), nullptr);
    pomvilla::stopApplication();  // safe with none
    EXPECT_EQ(pomvilla::PomvillaApp::liveCount(), 0);
}

/// One line as the engine log received it.
struct LogLine {
    // The sink is handed string views, so the line keeps its own copies of the tag and the message
    // to read after the call.
    engine::LogPriority priority;
    std::string tag;
    std::string message;
};

TEST_F(LaunchTest, StartingWritesOneDebugLineTaggedMain) {
    engine::HeadlessHost host({1024, 768});
    std::vector<LogLine> lines;
    // The lambda refers to the local list of lines, so it must not stay installed once this test
    // has returned.
    engine::LogSink previous = engine::setLogSink([&](engine::LogPriority p, std::string_view tag, std::string_view m) {
        lines.push_back({p, std::string(tag), std::string(m)});
    });
    pomvilla::startApplication();
    // The former sink goes back before the first assertion, because a failing ASSERT returns at
    // once and would leave the lambda pointing at a dead list.
    engine::setLogSink(previous);
    // Launch is never called in this test, so the one line must come from starting the application
    // alone.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].priority, engine::LogPriority::Debug);
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_FALSE(lines[0].message.empty());
}

}  // namespace
