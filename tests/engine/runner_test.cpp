// The headless runner end to end with a small test application: options, refusals with exit status 2, and
// the trace lines for scenes, audio, logs, dumps and scripted input.

#include "engine/headless/runner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/view.h"

namespace {

/// A game screen for the runner tests: a full-screen layer that plays a sound for every tap it claims,
/// logs where the tap landed, and speaks after one second.
class TapScreen : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        auto l = engine::TouchListener::create();
        // The casts cut off the fraction, so a tap at 100.25 is logged as 100. Returning true
        // claims the touch, and only then does onEnded follow.
        l->onBegan = [](const engine::Touch& t) {
            engine::log(
                engine::LogPriority::Debug, "tap",
                std::to_string(static_cast<int>(t.location.x)) + "," + std::to_string(static_cast<int>(t.location.y)));
            return true;
        };
        // Plays on the end of the touch, not its start, which is why the trace shows the effect
        // one frame after the "tap" log line.
        l->onEnded = [](const engine::Touch&) { engine::audio().playEffect("Tap.mp3", false, 1.0F, 0.0F, 1.0F); };
        engine::Director::instance().events().addListener(l, this);
        auto k = engine::KeyListener::create();
        k->onReleased = [](engine::KeyCode) { engine::log(engine::LogPriority::Info, "key", "back"); };
        engine::Director::instance().events().addListener(k, this);
        // The one output that depends on the random source, so the seed test compares whole traces
        // through it. It also shows whether scheduled callbacks run: a paused director holds it
        // back.
        scheduleOnce([] { engine::log(engine::LogPriority::Debug, "rand", std::to_string(engine::random32())); }, 1.0F);
        return true;
    }
};

/// The application object the runner launches in these tests.
class TestApp : public engine::Application {
public:
    bool launch() override {
        auto& d = engine::Director::instance();
        d.view()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        auto scene = engine::Scene::create();
        auto screen = engine::makeRef<TapScreen>();
        // Has to be called by hand after makeRef: init is what attaches the listeners and
        // schedules the callback.
        screen->init();
        scene->addChild(screen);
        d.runScene(scene);
        // Comes after runScene, and the trace test expects the scene line before the music line.
        engine::audio().playMusic("Song.mp3", true);
        return true;
    }
    void enterBackground() override {
        // Stops the scheduled callbacks as well, so a script that goes to the background before
        // one second never gets the "rand" line.
        engine::Director::instance().pause();
        engine::audio().pauseMusic();
    }
    void enterForeground() override {
        engine::Director::instance().resume();
        engine::audio().resumeMusic();
    }
};

class RunnerTest : public ::testing::Test {
protected:
    // Runs the whole runner inside the test process and returns its exit status. The output stays
    // in `out` and `err` until the next call, so a test that compares two runs must copy the first
    // trace.
    int run(const std::string& script, const std::vector<std::string>& args = {}) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        engine::RunnerHooks hooks;
        // The runner decides when the application exists; until it calls this hook, `app` is null.
        hooks.startApplication = [this] { app = std::make_unique<TestApp>(); };
        hooks.stopApplication = [this] { app.reset(); };
        // No asset can be found here, so each sound that is played adds a "missing" log line, and
        // the expected line counts include these.
        hooks.defaultAssets = "/nonexistent";
        return engine::runHeadless(args, in, out, err, hooks);
    }
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream s(out.str());
        // A line break at the very end gives no extra empty entry, so the size is the number of
        // trace lines.
        for (std::string l; std::getline(s, l);) {
            v.push_back(l);
        }
        return v;
    }
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<TestApp> app;
};

TEST_F(RunnerTest, TracesTheSceneTapsAudioLogsAndQuitTime) {
    // Touches and keys take effect on the first frame after their time. With 60 frames a second
    // the tap at 0.5 begins at 31/60 = 0.517 and ends at 32/60 = 0.533, and the key at 2 arrives
    // at 121/60 = 2.017.
    const int status = run("at 0.5 tap 100.25 700\nat 2 back\nat 2.5 quit\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> expected{
        R"({"t":0.000,"ev":"scene","layers":["(anonymous namespace)::TapScreen"]})",
        R"({"t":0.000,"ev":"music","call":"play","file":"Song.mp3","loop":true})",
        // Each sound is loaded after its call is traced; the missing files are logged once each.
        R"({"t":0.000,"ev":"log","prio":"error","tag":"audio","msg":"music \"Song.mp3\" is missing: silent"})",
        R"({"t":0.517,"ev":"log","prio":"debug","tag":"tap","msg":"100,700"})",
        R"({"t":0.533,"ev":"effect","call":"play","file":"Tap.mp3","loop":false,"pitch":1,"pan":0,"gain":1})",
        R"({"t":0.533,"ev":"log","prio":"error","tag":"audio","msg":"sound \"Tap.mp3\" is missing: silent"})",
    };
    const auto got = lines();
    // Guards the indexing below; the exact count is checked at the end, where a surplus line also
    // fails the test.
    ASSERT_GE(got.size(), 8U) << out.str();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]);
    }
    // Matched without its message, because this run sets no seed and the number can differ.
    EXPECT_NE(got[6].find(R"("t":1.000,"ev":"log","prio":"debug","tag":"rand")"), std::string::npos) << got[6];
    EXPECT_EQ(got[7], R"({"t":2.017,"ev":"log","prio":"info","tag":"key","msg":"back"})");
    EXPECT_EQ(got.size(), 8U);
}

TEST_F(RunnerTest, ASeedMakesTheRandomSourceRepeatable) {
    // Runs past one second so that the callback logs its random number; with an earlier quit the
    // two seeds would give equal traces.
    const std::string script = "seed 1234\nat 1.5 quit\n";
    ASSERT_EQ(run(script), 0);
    const std::string first = out.str();
    ASSERT_EQ(run(script), 0);
    EXPECT_EQ(out.str(), first);
    ASSERT_EQ(run("seed 1235\nat 1.5 quit\n"), 0);
    EXPECT_NE(out.str(), first);
}

TEST_F(RunnerTest, DumpPrintsTheRunningSceneGraph) {
    ASSERT_EQ(run("at 0.1 dump\nat 0.2 quit"), 0);
    const auto got = lines();
    // Three lines come from the launch (scene, music, missing music) and the fourth is the dump.
    ASSERT_EQ(got.size(), 4U);
    EXPECT_TRUE(got[3].starts_with(R"({"t":0.100,"ev":"dump","root":{"type":"Scene","class":"",)")) << got[2];
    EXPECT_NE(got[3].find(R"("children":[{"type":"Layer","class":"(anonymous namespace)::TapScreen")"),
              std::string::npos);
}

TEST_F(RunnerTest, StopsOneSecondAfterTheLastLineByDefault) {
    // The run ends at 0.25 + 1 = 1.25, beyond the callback's time of 1.0, so a callback that
    // ignored the pause would show up as a fifth line.
    ASSERT_EQ(run("at 0.25 background\n"), 0);
    // Paused from 0.25 on: the one-second callback never fires, and nothing follows the pause.
    const auto got = lines();
    ASSERT_EQ(got.size(), 4U);
    EXPECT_EQ(got[3], R"({"t":0.250,"ev":"music","call":"pause"})");
}

TEST_F(RunnerTest, FramesPerSecondSetTheClockStep) {
    // A frame is now 0.1 seconds long, so the tap at 0.5 is logged at 0.600 instead of 0.517.
    ASSERT_EQ(run("at 0.5 tap 1 1\nat 1 quit", {"--fps", "10"}), 0);
    EXPECT_NE(out.str().find(R"({"t":0.600,"ev":"log","prio":"debug","tag":"tap")"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, AnErrorLineQuotesAShortExcerptOfAHugeWord) {
    EXPECT_EQ(run("at 1 " + std::string(1000000, 'z') + "\n"), 2);  // a line beyond the bound
    EXPECT_LT(err.str().size(), 200U) << err.str().substr(0, 200);
    // Short enough to be read as a line, so this one is refused for its unknown word, and the
    // message quotes 40 of the 3000 letters.
    EXPECT_EQ(run(std::string(3000, 'q') + " 1\n"), 2);
    EXPECT_LT(err.str().size(), 200U) << err.str().substr(0, 200);
    EXPECT_NE(err.str().find("\"" + std::string(40, 'q') + "...\""), std::string::npos) << err.str();
    EXPECT_EQ(run("", {"--" + std::string(50000, 'o')}), 2);
    EXPECT_LT(err.str().size(), 200U) << err.str().substr(0, 200);
}

/// A stream whose writes fail once `room` bytes were taken, as a full disk or a closed pipe does.
class FullBuffer : public std::streambuf {
public:
    explicit FullBuffer(std::size_t room) : room_(room) {}

protected:
    // No buffer is ever set up, so each character written arrives here and `taken_` counts every
    // byte. Returning end-of-file makes the stream go bad, which is how the writer learns of the
    // failure.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || taken_ >= room_) {
            return traits_type::eof();
        }
        ++taken_;
        return c;
    }

private:
    std::size_t room_;
    std::size_t taken_ = 0;
};

TEST_F(RunnerTest, ATraceThatCannotBeWrittenIsOneErrorLineAndStatusOne) {
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::size_t room;  // bytes standard output takes
    };
    // /dev/full can be opened but refuses every write, and the large room rules out standard
    // output as the cause. With 100 bytes the scene line of about 70 still fits and the music line
    // breaks off in the middle.
    const std::vector<Case> cases = {
        {"FullDevice", {"--trace", "/dev/full"}, 1U << 20U},
        {"StandardOutputFillsUp", {}, 100},
        {"StandardOutputClosed", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullBuffer buffer(c.room);
        std::ostream full(&buffer);
        std::istringstream in("at 0.5 tap 1 1\nat 2 quit\n");
        // This test bypasses run() to pass its own output stream, so it has to clear the errors of
        // the previous case itself.
        err.str("");
        engine::RunnerHooks hooks;
        hooks.startApplication = [this] { app = std::make_unique<TestApp>(); };
        hooks.stopApplication = [this] { app.reset(); };
        EXPECT_EQ(engine::runHeadless(c.args, in, full, err, hooks), 1);
        const std::string e = err.str();
        // Many trace lines fail to be written, yet the failure is reported once. Status 1 sets it
        // apart from the 2 of refused input.
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_NE(e.find("cannot write the trace"), std::string::npos) << e;
    }
}

/// Arguments or scripts that must be refused before anything runs.
struct RefusalCase {
    std::string name;
    std::vector<std::string> args;
    std::string script;
    // A part of the expected error line, not all of it.
    std::string message;
};

/// Names the case in test output.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// RunnerTest is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class RunnerRefusalTest : public RunnerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RunnerRefusalTest, ExitsWithStatusTwoAndOneErrorLineBeforeRunning) {
    EXPECT_EQ(run(GetParam().script, GetParam().args), 2);
    // Launching would trace the scene at time 0, so an empty trace shows that the refusal came
    // first.
    EXPECT_EQ(out.str(), "");  // nothing ran, nothing traced
    EXPECT_EQ(app, nullptr);
    const std::string e = err.str();
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    EXPECT_NE(e.find(GetParam().message), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(
    Each, RunnerRefusalTest,
    ::testing::Values(
        RefusalCase{"BadVerb", {}, "at 1 dump\nat 2 explode\n", "pomvilla-headless: script line 2: unknown event"},
        RefusalCase{"BadNumber", {}, "\nat 1 tap x 2\n", "script line 2: expected a number for X"},
        RefusalCase{"TimeBackwards", {}, "at 3 dump\nat 1 dump\n", "script line 2: time 1 is earlier"},
        RefusalCase{"UnknownOption", {"--speed", "2"}, "", "unknown option \"--speed\""},
        RefusalCase{"MissingOptionValue", {"--trace"}, "", "option --trace needs a value"},
        RefusalCase{"BadFps", {"--fps", "fast"}, "", "--fps expects a number"},
        RefusalCase{"MissingScriptFile", {"--script", "/nonexistent/script.txt"}, "", "cannot read script"},
        RefusalCase{"ScriptIsADirectory", {"--script", "/tmp"}, "", "cannot read script \"/tmp\": it is a directory"},
        RefusalCase{"ScriptWithoutEnd", {"--script", "/dev/zero"}, "", "larger than 1048576 bytes"},
        RefusalCase{"StandardInputTooLarge", {}, std::string(1048577, '\n'), "script: the script is larger than"},
        RefusalCase{"FpsBelowOneFrame", {"--fps", "5e-324"}, "", "--fps expects a number of frames per second"},
        RefusalCase{"FpsTooHigh", {"--fps", "1001"}, "", "from 1 to 1000"},
        RefusalCase{"TimeOfFourDays", {}, "at 1e9 quit\n", "script line 1: expected a time T in seconds"},
        RefusalCase{"CoordinateInfiniteAsFloat", {}, "at 1 tap 6.4e38 2\n", "expected X from"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

}  // namespace
