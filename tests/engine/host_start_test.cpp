// The hosts' common start: its steps in order, and what each failed step takes down again.
#include "engine/host_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/random.h"
#include "engine/recording_audio.h"

namespace {

/// An application whose launch succeeds or fails as told, noting each call.
class StepApp final : public engine::Application {
public:
    // Keeps a reference to the caller's list, which must outlive the application because the
    // destructor writes to it as well.
    StepApp(std::vector<std::string>& steps, bool launches) : steps_(steps), launches_(launches) {}
    ~StepApp() override { steps_.emplace_back("destroy application"); }
    StepApp(const StepApp&) = delete;
    StepApp& operator=(const StepApp&) = delete;
    StepApp(StepApp&&) = delete;
    StepApp& operator=(StepApp&&) = delete;

    bool launch() override {
        // Noted before the result is returned, so a launch that fails still appears in the list.
        steps_.emplace_back("launch");
        return launches_;
    }
    void enterBackground() override {}
    void enterForeground() override {}

private:
    std::vector<std::string>& steps_;
    bool launches_;
};

/// Which step the fake host lets fail.
enum class Failing { Nothing, Application, Host, Launch };

class HostStartTest : public ::testing::Test {
protected:
    // The application goes first, while steps_ can still take its last note; then the audio
    // installed by startHost is removed, so it does not carry over into the next test.
    void TearDown() override {
        app_.reset();
        engine::setAudio(nullptr);
    }

    /// A start whose every step is noted in steps(); `failing` makes that step fail.
    engine::HostStart startFailing(Failing failing) {
        // The callbacks capture `this` and work on steps_ and app_, so the returned start may be
        // used only while the fixture lives. `failing` is captured by value and remains valid
        // after this function returns.
        engine::HostStart start;
        start.assetRoot = "/nowhere";
        start.createApplication = [this, failing] {
            steps_.emplace_back("create application");
            // This callback returns nothing, so a failure here can be noticed only by there being
            // no application object afterwards.
            if (failing != Failing::Application) {
                app_ = std::make_unique<StepApp>(steps_, failing != Failing::Launch);
            }
        };
        start.destroyApplication = [this] { app_.reset(); };
        start.openHost = [this, failing](const engine::GlContextAttributes& gl, std::string& error) {
            // The depth is written into the note, so the expected lists also check the default
            // attributes that startHost passes on.
            steps_.push_back("open host, depth " + std::to_string(gl.depth));
            if (failing == Failing::Host) {
                // The text travels through `error` and must come back in reportFailure, as
                // "failed: no window".
                error = "no window";
                return false;
            }
            return true;
        };
        start.closeHost = [this] { steps_.emplace_back("close host"); };
        start.makeAudio = [this] {
            steps_.emplace_back("make audio");
            return std::make_unique<engine::RecordingAudio>();
        };
        start.attach = [this] { steps_.emplace_back("attach"); };
        start.detach = [this] { steps_.emplace_back("detach"); };
        start.reportFailure = [this](const std::string& message) { steps_.push_back("failed: " + message); };
        return start;
    }

    // Declared before app_ and therefore destroyed after it; StepApp's destructor still writes
    // here.
    std::vector<std::string> steps_;
    std::unique_ptr<StepApp> app_;
};

// Runs a full start and stop. Stopping destroys the application first, while the host is still
// attached and open, then undoes attach and open in reverse order.
TEST_F(HostStartTest, StartsInOrderAndStopsInOrder) {
    const engine::HostStart start = startFailing(Failing::Nothing);
    ASSERT_TRUE(engine::startHost(start));
    EXPECT_EQ(steps_, (std::vector<std::string>{"create application", "open host, depth 24", "make audio", "attach",
                                                "launch"}));
    EXPECT_EQ(engine::assetRoot(), "/nowhere");
    EXPECT_NE(dynamic_cast<engine::RecordingAudio*>(&engine::audio()), nullptr) << "the host's audio is installed";

    // Cleared so that the second comparison sees only what stopHost does.
    steps_.clear();
    engine::stopHost(start);
    EXPECT_EQ(steps_, (std::vector<std::string>{"destroy application", "detach", "close host"}));
    EXPECT_EQ(engine::Application::current(), nullptr);
}

// `step` is the step that startHost should name as failed, and `steps` is the complete list of
// notes, takedown included.
struct FailureCase {
    const char* name;
    Failing failing;
    engine::StartStep step;
    std::vector<std::string> steps;
};

/// Names the case in test output.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the existing fixture, so the failure cases share its callbacks and its
// TearDown.
class HostStartFailureTest : public HostStartTest, public ::testing::WithParamInterface<FailureCase> {};

// Comparing the whole list catches a missing takedown as well as one for a step that never
// succeeded.
TEST_P(HostStartFailureTest, AFailedStepTakesDownWhatCameBefore) {
    const FailureCase& c = GetParam();
    engine::StartStep failedAt{};
    EXPECT_FALSE(engine::startHost(startFailing(c.failing), &failedAt));
    EXPECT_EQ(failedAt, c.step);
    EXPECT_EQ(steps_, c.steps);
    EXPECT_EQ(engine::Application::current(), nullptr) << "no application is left behind";
}

// The failure is reported before anything is taken down, and only finished steps are undone. With
// no application there is nothing to destroy; a host that failed to open is neither detached nor
// closed; a failed launch goes through the same three steps as a normal stop.
INSTANTIATE_TEST_SUITE_P(
    Steps, HostStartFailureTest,
    ::testing::Values(FailureCase{"no_application",
                                  Failing::Application,
                                  engine::StartStep::Application,
                                  {"create application", "failed: the game did not create its application object"}},
                      FailureCase{
                          "no_window",
                          Failing::Host,
                          engine::StartStep::Host,
                          {"create application", "open host, depth 24", "failed: no window", "destroy application"}},
                      FailureCase{"launch_fails",
                                  Failing::Launch,
                                  engine::StartStep::Launch,
                                  {"create application", "open host, depth 24", "make audio", "attach", "launch",
                                   "failed: the game could not start", "destroy application", "detach", "close host"}}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// With seed 7 the first number after the start must equal the first from a fresh seededRandom(7),
// which also means the start itself drew none. Without a seed, the scripted source set beforehand
// must still be in place and give its 42.
TEST_F(HostStartTest, ASeedFixesTheRandomSequenceAndNoneLeavesTheSourceAlone) {
    engine::HostStart start = startFailing(Failing::Nothing);
    start.seed = 7;
    ASSERT_TRUE(engine::startHost(start));
    const std::uint32_t first = engine::random32();
    engine::stopHost(start);
    engine::setRandomSource(engine::seededRandom(7));
    EXPECT_EQ(engine::random32(), first);

    engine::setRandomSource(engine::scriptedRandom({42}));
    // The same start is used again with only the seed removed, so the seed alone accounts for the
    // different outcome.
    start.seed.reset();
    ASSERT_TRUE(engine::startHost(start));
    EXPECT_EQ(engine::random32(), 42U);
    engine::stopHost(start);
    // Takes the scripted source out again, so later tests do not draw from it.
    engine::setRandomSource(nullptr);
}

}  // namespace
