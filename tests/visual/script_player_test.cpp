// Playing a runner script frame by frame in the desktop loop: when each event reaches the game, and how.

#include "desktop/script_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "tests/visual/fixtures.h"

namespace desktop {
namespace {

// Feeds parsed scripts to a ScriptPlayer and checks in which frame, and with which position, each
// event arrives. SetUp puts a scene with one layer on the Director, and its touch and key
// listeners write what they get into seen_. The run method advances the player, the headless host
// and a virtual clock together, so no real time is involved. The LoadScriptTest cases at the end
// need none of this and check how a script file is read or refused.
class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        scene->addChild(layer);
        auto touches = engine::TouchListener::create();
        touches->onBegan = [this](const engine::Touch& t) {
            record("began", t.location);
            return true;
        };
        touches->onMoved = [this](const engine::Touch& t) { record("moved", t.location); };
        touches->onEnded = [this](const engine::Touch& t) { record("ended", t.location); };
        auto keys = engine::KeyListener::create();
        // Keys are noted on release, with an empty position since they have none.
        keys->onReleased = [this](engine::KeyCode k) { record(k == engine::KeyCode::Back ? "back" : "key", {}); };
        engine::Director::instance().runScene(scene);
        engine::Director::instance().events().addListener(touches, layer.get());
        engine::Director::instance().events().addListener(keys, layer.get());
    }

    // Stamps the event with the current frame_. As run raises the counter before stepping the
    // host, the first frame is number 1.
    void record(const std::string& what, engine::Vec2 at) { seen_.push_back({what, frame_, at}); }

    /// Runs frames as the desktop loop does: the player first, with the virtual time reached, then the frame.
    void run(ScriptPlayer& player, int frames) {
        // The quit test comes before each frame, so the frame in which the script quits is still
        // completed. time_ and frame_ are members: a second call carries on where the first
        // stopped.
        for (int i = 0; i < frames && !player.quitRequested(); ++i) {
            player.play(time_, *engine::Director::instance().view());
            ++frame_;
            host_.stepFrame();
            // Advanced after the frame, so the first play sees time 0 and the n-th sees (n - 1) /
            // 60.
            time_ += 1.0 / 60.0;
        }
    }

    static std::vector<engine::ScriptCommand> commands(const std::string& text) {
        engine::ScriptParse parsed = engine::parseScript(text);
        // The message is read only when the check fails, that is, when error holds a value.
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        return parsed.script.commands;
    }

    struct Seen {
        std::string what;
        int frame;
        engine::Vec2 at;
    };
    engine::HeadlessHost host_{{512, 384}};  // half the design size: design points are not window pixels
    std::vector<Seen> seen_;
    int frame_ = 0;
    double time_ = 0.0;
    std::ostringstream dumps_;
};

TEST_F(ScriptPlayerTest, EventsReachTheGameInTheFrameAfterTheirTime) {
    ScriptPlayer player(commands("at 0 down 100 200\nat 0.5 move 300 400\nat 1 up 500 600\n"), {}, dumps_);
    // The last event is due at 1 s, and 90 frames cover 1.5 s, so the player has time to finish.
    run(player, 90);
    ASSERT_EQ(seen_.size(), 3U);
    EXPECT_EQ(seen_[0].what, "began");
    EXPECT_EQ(seen_[0].frame, 1);
    // The script's numbers come back unchanged although the window is half the design size, so
    // scripts are written in design points.
    EXPECT_EQ(seen_[0].at, (engine::Vec2{100, 200}));
    EXPECT_EQ(seen_[1].what, "moved");
    EXPECT_EQ(seen_[1].frame, 31);  // 0.5 s is reached after 30 frames
    EXPECT_EQ(seen_[1].at, (engine::Vec2{300, 400}));
    EXPECT_EQ(seen_[2].what, "ended");
    EXPECT_EQ(seen_[2].frame, 61);
    EXPECT_EQ(seen_[2].at, (engine::Vec2{500, 600}));
    EXPECT_TRUE(player.done());
    EXPECT_FALSE(player.quitRequested());
}

TEST_F(ScriptPlayerTest, ATapIsPressedForOneFrameAndWhatFollowsWaitsForIt) {
    // Both events are due at 0.1 s, which is reached after six frames. The press lands in frame 7
    // and the release in frame 8; the back key must wait for the release and also arrives in frame
    // 8.
    ScriptPlayer player(commands("at 0.1 tap 512 384\nat 0.1 back\n"), {}, dumps_);
    run(player, 20);
    ASSERT_EQ(seen_.size(), 3U);
    EXPECT_EQ(seen_[0].what, "began");
    EXPECT_EQ(seen_[1].what, "ended");
    EXPECT_EQ(seen_[1].frame, seen_[0].frame + 1);
    EXPECT_EQ(seen_[1].at, (engine::Vec2{512, 384}));
    EXPECT_EQ(seen_[2].what, "back");
    EXPECT_EQ(seen_[2].frame, seen_[1].frame);
}

TEST_F(ScriptPlayerTest, BackgroundForegroundAndWindowCallTheHost) {
    std::vector<std::string> calls;
    // The callbacks are given by position: background, foreground, then the window's new size.
    ScriptPlayer player(commands("at 0.2 background\nat 0.4 foreground\nat 0.5 window 768 1024\n"),
                        {[&] { calls.emplace_back("background"); }, [&] { calls.emplace_back("foreground"); },
                         [&](engine::Size s) {
                             // Cast to int so that the recorded text has no decimals and can be
                             // compared exactly.
                             calls.push_back("window " + std::to_string(static_cast<int>(s.width)) + " " +
                                             std::to_string(static_cast<int>(s.height)));
                         }},
                        dumps_);
    run(player, 12);  // 0.2 s is reached after twelve frames
    EXPECT_TRUE(calls.empty());
    // The thirteenth frame is played at 12/60 = 0.2 s, so exactly the background event becomes
    // due.
    run(player, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"background"});
    // Twenty more frames bring the clock to 32/60, about 0.53 s, past both 0.4 and 0.5.
    run(player, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "window 768 1024"}));
}

TEST_F(ScriptPlayerTest, QuitStopsThePlayAndLaterEventsNeverArrive) {
    ScriptPlayer player(commands("at 0.1 quit\nat 0.2 down 1 1\n"), {}, dumps_);
    // Allows 60 frames, enough to reach the event at 0.2 s if the quit did not stop the loop.
    run(player, 60);
    EXPECT_TRUE(player.quitRequested());
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(frame_, 7);  // 0.1 s is reached after six frames; the seventh is the last one run
}

TEST_F(ScriptPlayerTest, DumpWritesTheSceneAsATraceLine) {
    ScriptPlayer player(commands("at 0 dump\n"), {}, dumps_);
    run(player, 2);
    // The dump goes to the stream handed to the player, so the test can read it without capturing
    // standard output.
    const std::string line = dumps_.str();
    EXPECT_NE(line.find("\"ev\":\"dump\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"type\":\"Scene\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"type\":\"Layer\""), std::string::npos) << line;
}

TEST(LoadScriptTest, ABadLineIsReportedWithItsFileAndLineNumber) {
    visual::TempDir dir;
    const std::string file = (dir.path() / "bad.txt").string();
    // The first line is valid; the second gives tap only one of its two coordinates.
    std::ofstream(file) << "window 800 600\nat 1 tap 10\n";
    std::string error;
    EXPECT_FALSE(loadScript(file, error));
    EXPECT_NE(error.find("bad.txt line 2"), std::string::npos) << error;
    // The error has to stay on one line, without a line break at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // The same string is passed again, so it must now name the missing file and not keep the
    // earlier message.
    EXPECT_FALSE(loadScript((dir.path() / "missing.txt").string(), error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

TEST(LoadScriptTest, SettingsAndEventsAreRead) {
    visual::TempDir dir;
    const std::string file = (dir.path() / "ok.txt").string();
    std::ofstream(file) << "window 800 600\nseed 7\nassets /x\nat 1 tap 10 20\n";
    std::string error;
    const std::optional<engine::Script> script = loadScript(file, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->window, (engine::Size{800, 600}));
    EXPECT_EQ(script->seed, 7U);
    EXPECT_EQ(script->assets, "/x");
    // Window, seed and assets lines become settings of the script; only the timed line counts as a
    // command.
    ASSERT_EQ(script->commands.size(), 1U);
}

}  // namespace
}  // namespace desktop
