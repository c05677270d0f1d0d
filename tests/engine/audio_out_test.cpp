// The headless runner's --audio-out: the mix written on the virtual clock by the engine's mixer, an effect
// starting at its trace time and decoded level at several frame rates, and the failure cases.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/headless/runner.h"
#include "engine/layer.h"
#include "engine/sound/pcm_sound.h"
#include "engine/sound/sound_bank.h"

namespace {

namespace fs = std::filesystem;

constexpr float kGain = 0.5F;
constexpr float kPan = 0.5F;  // the left side at half, the right whole

/// A screen that plays one of the game's effects, panned and at a gain, 0.3 s after it starts (a time that is
/// a whole frame at none of the rates tested, so the clock's rounding is seen).
class ChimeScreen : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        scheduleOnce([] { engine::audio().playEffect("TapItem.mp3", false, 1.0F, kPan, kGain); }, 0.3F);
        return true;
    }
};

/// The application the runner launches in these tests.
class ChimeApp : public engine::Application {
public:
    bool launch() override {
        auto scene = engine::Scene::create();
        auto screen = engine::makeRef<ChimeScreen>();
        screen->init();
        scene->addChild(screen);
        engine::Director::instance().runScene(scene);
        return true;
    }
    void enterBackground() override {}
    void enterForeground() override {}
};

/// A scratch folder for the files the runner writes.
class AudioOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pomvilla-audio-out-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::vector<std::string>& args, std::string& trace) {
        std::istringstream in("assets " + std::string(POMVILLA_ASSET_DIR) + "\nat 0.9 quit\n");
        std::ostringstream out;
        err.str("");
        engine::RunnerHooks hooks;
        hooks.startApplication = [this] { app = std::make_unique<ChimeApp>(); };
        hooks.stopApplication = [this] { app.reset(); };
        const int status = engine::runHeadless(args, in, out, err, hooks);
        trace = out.str();
        return status;
    }

    fs::path dir;
    std::ostringstream err;
    std::unique_ptr<ChimeApp> app;
};

/// The samples of a 16-bit stereo WAV file as the runner writes it (a 44-byte header), after checking it.
std::vector<std::int16_t> readMix(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_GE(bytes.size(), 44U);
    if (bytes.size() < 44) {
        return {};
    }
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    const auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8U * i);
        }
        return v;
    };
    EXPECT_EQ(u32(24), 44100U);
    EXPECT_EQ(u32(40), bytes.size() - 44);
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * i]) |
                                      (static_cast<unsigned>(static_cast<unsigned char>(bytes[45 + 2 * i])) << 8U));
    }
    return samples;
}

/// The "t" of the first trace line naming `file`.
double traceTime(const std::string& trace, const std::string& file) {
    const std::size_t at = trace.find(R"("file":")" + file + "\"");
    const std::size_t line = trace.rfind(R"({"t":)", at);
    return at == std::string::npos ? -1.0 : std::stod(trace.substr(line + 5));
}

class AudioOutRateTest : public AudioOutTest, public ::testing::WithParamInterface<int> {};

/// At each rate the effect's first frame is the one of its trace time, and every frame after it is the decoded
/// effect at its pan and gain; the file holds exactly the frames of the run's virtual time; the trace is the
/// same as without the option.
TEST_P(AudioOutRateTest, AnEffectStartsAtItsTraceTimeAtItsDecodedLevel) {
    const int fps = GetParam();
    const fs::path wav = dir / "mix.wav";
    std::string withMix;
    std::string without;
    ASSERT_EQ(run({"--fps", std::to_string(fps), "--audio-out", wav.string()}, withMix), 0) << err.str();
    ASSERT_EQ(run({"--fps", std::to_string(fps)}, without), 0);
    EXPECT_EQ(withMix, without);
    EXPECT_FALSE(fs::exists(dir / "mix.wav.part"));

    const std::vector<std::int16_t> mix = readMix(wav);
    // The run ends one frame past 0.9 s at most: every frame it ran is in the file, and no more.
    const double frame = 1.0 / fps;
    const double end = std::ceil(0.9 / frame - 1e-6) * frame;
    EXPECT_EQ(mix.size() / 2, static_cast<std::size_t>(std::llround(end * 44100.0)));

    const double t = traceTime(withMix, "TapItem.mp3");
    ASSERT_GT(t, 0.29);
    ASSERT_LT(t, 0.3 + frame + 0.001);
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    engine::SoundBank bank;
    const auto sound = bank.effect("TapItem.mp3");
    ASSERT_TRUE(sound);
    // The trace shows three decimals: the start lies within a millisecond of it, on the frame's own sample.
    const auto start = static_cast<std::size_t>(std::llround(std::round(t * fps) / fps * 44100.0));
    EXPECT_NEAR(static_cast<double>(start), t * 44100.0, 44.1);
    for (std::size_t i = 0; i < start; ++i) {
        ASSERT_EQ(mix[2 * i], 0) << "sound before the effect, at frame " << i;
    }
    const std::size_t n = std::min(sound->frames(), mix.size() / 2 - start);
    ASSERT_GT(n, 1000U);
    const float left = kGain * (1.0F - kPan);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_NEAR(mix[2 * (start + i)], std::nearbyint(sound->samples[2 * i] * left), 1.0) << "frame " << i;
        ASSERT_NEAR(mix[2 * (start + i) + 1], std::nearbyint(sound->samples[2 * i + 1] * kGain), 1.0) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioOutRateTest, ::testing::Values(60, 50, 7));

TEST_F(AudioOutTest, AFileThatCannotBeMadeIsRefusedBeforeRunning) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--audio-out", (dir / "missing" / "mix.wav").string()}, "cannot write the sound to"},
        {{"--audio-out", ""}, "option --audio-out needs a file name"},
        {{"--audio-out"}, "option --audio-out needs a value"},
    };
    for (const Case& c : cases) {
        std::string trace;
        EXPECT_EQ(run(c.args, trace), 2);
        EXPECT_EQ(trace, "");
        EXPECT_EQ(app, nullptr);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

/// The mix is written but cannot take its name (a folder stands there): status 1, one line, no part file left,
/// and the folder untouched.
TEST_F(AudioOutTest, AMixThatCannotBeCompletedIsStatusOne) {
    const fs::path taken = dir / "mix.wav";
    fs::create_directories(taken / "inside");
    std::string trace;
    EXPECT_EQ(run({"--audio-out", taken.string()}, trace), 1);
    const std::string e = err.str();
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    EXPECT_NE(e.find("cannot write the sound to"), std::string::npos) << e;
    EXPECT_FALSE(fs::exists(dir / "mix.wav.part"));
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
}

}  // namespace
