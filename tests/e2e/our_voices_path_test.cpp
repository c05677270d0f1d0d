// End to end on the headless runner: a grown-up goes through the parental gate to the settings popup, opens
// the recording screen and records three level-2 names from a WAV-file microphone; a whole match game on level 2
// then speaks those three in the recorded voice (the trace marks each as a take) and the other nine in the
// game's; back on the recording screen one take is removed and the game's voices are chosen, and the next match
// game speaks only the game's voices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "engine/headless/runner.h"
#include "engine/wav_file.h"
#include "screens/RecordingLayout.h"
#include "shell/voice_takes.h"
#include "tests/support/settings_reset.h"
#include "tests/support/take_signals.h"
#include "tests/support/temp_folder.h"

namespace {

/// The way to the recording screen on a 1024 x 768 window: the settings button, the gate's question (20 + 30
/// with seed 7) answered 5 then 0, the settings popup's microphone button; the recording screen is up at 16.4 s.
constexpr const char* kToRecordingScreen =
    "window 1024 768\n"
    "seed 7\n"
    "at 12.5 tap 969 713\n"
    "at 14.0 tap 836.6 268.29\n"
    "at 14.3 tap 836.6 121.86\n"
    "at 16.0 tap 362 238.59\n";

/// "X Y", the centre of a rectangle of the recording screen's landscape layout, as a script line takes it.
std::string centre(const engine::Rect& r) {
    return std::to_string(r.midX()) + " " + std::to_string(r.minY() + r.size.height * 0.5F);
}

const recordinglayout::Layout kLayout = recordinglayout::layoutFor(true);
const std::string kNext = centre(kLayout.buttons.at(recordinglayout::Next));
const std::string kBack = centre(kLayout.buttons.at(recordinglayout::Back));
const std::string kRecord = centre(kLayout.buttons.at(recordinglayout::Record));
const std::string kKeep = centre(kLayout.buttons.at(recordinglayout::Keep));
const std::string kRemove = centre(kLayout.buttons.at(recordinglayout::Remove));
const std::string kSwitch = centre(kLayout.buttons.at(recordinglayout::Switch));

class OurVoicesPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("POMVILLA_VOICES", voices_.c_str(), 1);
        const std::vector<std::uint8_t> bytes = engine::encodeWav(taketest::word(16000, 0.3, 0.6, 0.4, 0.3));
        std::ofstream(microphone_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        unsetenv("POMVILLA_VOICES");
        useVoiceTakes(nullptr);
    }

    /// Runs the headless runner on `script` with the WAV-file microphone, from the launch settings as a new
    /// process would; returns the trace.
    std::string run(const std::string& script) {
        testsupport::resetSettings();
        const std::string path = folder_.path() + "/script.txt";
        std::ofstream(path) << script;
        engine::RunnerHooks hooks;
        hooks.startApplication = [] { pomvilla::startApplication(); };
        hooks.stopApplication = [] { pomvilla::stopApplication(); };
        hooks.defaultAssets = POMVILLA_ASSET_DIR;
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(engine::runHeadless({"--script", path, "--microphone", microphone_}, in, out, err, hooks), 0)
            << err.str();
        return out.str();
    }

    static std::string matchGame() {
        std::ifstream in(std::string(POMVILLA_E2E_SCRIPTS) + "/match_level2.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// Trace lines that play `voice`, and how many of them are takes.
    static std::pair<int, int> plays(const std::string& trace, const std::string& voice) {
        std::istringstream lines(trace);
        int all = 0;
        int takes = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find(R"("call":"play","file":")" + voice + "\"") != std::string::npos) {
                ++all;
                takes += line.find("\"take\":true") != std::string::npos ? 1 : 0;
            }
        }
        return {all, takes};
    }

    testsupport::TempFolder folder_;
    std::string voices_ = folder_.path() + "/voices";
    std::string microphone_ = folder_.path() + "/microphone.wav";
};

TEST_F(OurVoicesPathTest, ThreeNamesRecordedFromTheSettingsPopupPlayInTheMatchGameUntilTheGamesVoicesAreChosen) {
    std::string record = kToRecordingScreen;
    record += "at 17.0 tap " + kNext + "\n";
    double t = 17.5;
    for (std::size_t tile = 0; tile < 3; ++tile) {
        for (const std::string& point : {centre(kLayout.tiles.at(tile)), kRecord, kRecord, kKeep}) {
            record += "at " + std::to_string(t) + " tap " + point + "\n";
            t += 0.3;
        }
    }
    record += "at " + std::to_string(t + 0.5) + " tap " + kBack + "\nat " + std::to_string(t + 2.0) + " quit\n";
    const std::string recording = run(record);
    EXPECT_NE(recording.find("\"layers\":[\"RecordingScreen\"]"), std::string::npos) << recording;
    for (int object = 1; object <= 3; ++object) {
        EXPECT_TRUE(std::filesystem::exists(voices_ + "/Lang_1_Level_2_" + std::to_string(object) + ".wav")) << object;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(voices_), std::filesystem::directory_iterator()), 3);

    const std::string game = run(matchGame());
    for (int object = 1; object <= 12; ++object) {
        const auto [all, takes] = plays(game, "Lang_1_Level_2_" + std::to_string(object) + ".mp3");
        EXPECT_GE(all, 1) << object;
        EXPECT_EQ(takes, object <= 3 ? all : 0) << object;
    }

    std::string change = kToRecordingScreen;
    change += "at 17.0 tap " + kNext + "\nat 17.5 tap " + centre(kLayout.tiles.at(0)) + "\nat 17.8 tap " + kRemove +
              "\nat 18.1 tap " + kSwitch + "\nat 18.6 tap " + kBack + "\nat 20.0 quit\n";
    (void)run(change);
    EXPECT_FALSE(std::filesystem::exists(voices_ + "/Lang_1_Level_2_1.wav"));
    EXPECT_TRUE(std::filesystem::exists(voices_ + "/Lang_1_Level_2_2.wav"));

    const std::string shipped = run(matchGame());
    EXPECT_EQ(shipped.find("\"take\":true"), std::string::npos);
    EXPECT_GE(plays(shipped, "Lang_1_Level_2_2.mp3").first, 1);
}

}  // namespace
