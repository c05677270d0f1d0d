// The real `pomvilla` program: bad command lines, no display, and screenshots of the running game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/visual/fixtures.h"
#include "tests/visual/process_runner.h"
#include "tests/visual/x_display.h"

namespace visual {
namespace {

// Runs the built program as a child process and judges it from outside, by its exit status, its
// output lines and the PNG files it leaves. The plain tests and the table of bad command lines
// need no working display: they take the display variables away or name one that cannot be opened.
// The tests on ProgramOnDisplayTest get a display from testDisplay and are skipped without one.
// Each test builds its arguments and environment, lets runProcess wait for the end, then reads
// stderr and any picture. Throughout, status 2 stands for refused input and status 1 for a run
// that failed.
struct BadCommandLine {
    const char* what;
    std::vector<std::string> args;
};

// GoogleTest finds this by the argument's namespace and uses it when it prints a parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const BadCommandLine& c, std::ostream* os) {
    *os << c.what;
}

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(BadCommandLineTest, StopsWithOneErrorLineAndStatus2) {
    std::vector<std::string> argv{POMVILLA_PROGRAM_PATH};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    // No display is offered: a bad command line must be refused before any window is tried.
    const ProcessResult run = runProcess(argv, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    // A child that hangs or crashes has exitCode -1, so it fails here too.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::vector<std::string> lines = nonEmptyLines(run.err);
    // Must be an ASSERT, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1U) << run.err;
    // With a start position of 0, rfind can only match at the very beginning, so this is a "starts
    // with" test.
    EXPECT_EQ(lines[0].rfind("pomvilla: ", 0), 0U) << lines[0];
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// Each entry must fail on its own, with one line and status 2. The last one reads /dev/zero, which
// has no end: a reader that waits for end of file would run until the 120 second timeout and fail
// with -1.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLineTest,
    ::testing::Values(BadCommandLine{"unknown", {"--frobnicate"}}, BadCommandLine{"stray word", {"1024"}},
                      BadCommandLine{"window width 0", {"--window", "0", "768"}},
                      BadCommandLine{"window height negative", {"--window", "1024", "-1"}},
                      BadCommandLine{"window size not a number", {"--window", "wide", "768"}},
                      BadCommandLine{"window size with junk", {"--window", "1024px", "768"}},
                      BadCommandLine{"window size missing", {"--window", "1024"}},
                      BadCommandLine{"screenshot time not a number", {"--screenshot", "soon", "a.png"}},
                      BadCommandLine{"screenshot without file", {"--screenshot", "5"}},
                      BadCommandLine{"quit time negative", {"--quit-after", "-3"}},
                      BadCommandLine{"quit time not finite", {"--quit-after", "inf"}},
                      BadCommandLine{"assets folder missing", {"--assets", "/nonexistent/pomvilla-assets"}},
                      BadCommandLine{"script file missing", {"--script", "/nonexistent/session.txt"}},
                      BadCommandLine{"script is a directory", {"--script", "/tmp"}},
                      BadCommandLine{"script without end", {"--script", "/dev/zero"}}),
    [](const ::testing::TestParamInfo<BadCommandLine>& param) {
        // GoogleTest allows only letters, digits and underscores in these names, so "window width
        // 0" becomes "window_width_0". Two entries must not become the same name, as duplicates
        // are rejected when the tests are registered.
        std::string name = param.param.what;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative char values.
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

TEST(ProgramTest, AScriptWithABadLineIsRefusedBeforeAnythingRuns) {
    TempDir temp;
    const std::string script = (temp.path() / "bad.txt").string();
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the child opens it.
    std::ofstream(script) << "at 1 tap 100 100\nat 0.5 tap 1 1\n";  // times must not go backwards
    const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--script", script},
                                         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const std::vector<std::string> lines = nonEmptyLines(run.err);
    ASSERT_EQ(lines.size(), 1U) << run.err;
    // The first line is valid, so the number must point at the second one, counting from 1.
    EXPECT_NE(lines[0].find("line 2"), std::string::npos) << lines[0];
}

TEST(ProgramTest, AnErrorLineQuotesOnlyAShortExcerptOfAHugeWord) {
    TempDir temp;
    const std::string script = (temp.path() / "long.txt").string();
    std::ofstream(script) << std::string(4000, 'w') << " 1\n";
    // The huge word arrives by both routes: as the first word of a script line (4000 letters) and
    // as an option on the command line (100000 letters, under Linux's limit of 128 KiB for one
    // argument).
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--script", script}, std::vector<std::string>{std::string(100000, 'o')}}) {
        std::vector<std::string> argv{POMVILLA_PROGRAM_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult run = runProcess(argv, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        // The failure message is cut as well, or a program that quoted the whole word would flood
        // the test log.
        EXPECT_EQ(run.exitCode, 2) << run.err.substr(0, 300);
        // The error may name the script file, and the temporary folder's path varies in length, so
        // that length is added to the 300 bytes allowed for the rest.
        EXPECT_LT(run.err.size(), 300U + script.size()) << run.err.substr(0, 300);
    }
}

TEST(ProgramTest, WithoutADisplayItSaysSoInOneLineAndExits1) {
    // SDL_VIDEODRIVER is removed too: a value inherited from the caller, such as "dummy", would
    // let SDL start without a display.
    const ProcessResult run =
        runProcess({POMVILLA_PROGRAM_PATH, "--quit-after", "1"},
                   {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> lines = nonEmptyLines(run.err);
    ASSERT_EQ(lines.size(), 1U) << run.err;
    EXPECT_NE(lines[0].find("display"), std::string::npos) << lines[0];
}

TEST(ProgramTest, WithADisplayThatCannotBeOpenedItExits1) {
    // Forcing the x11 driver makes SDL try the display named here instead of choosing another
    // driver.
    const ProcessResult run =
        runProcess({POMVILLA_PROGRAM_PATH, "--quit-after", "1"},
                   {{"DISPLAY", ":4093"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> lines = nonEmptyLines(run.err);
    ASSERT_FALSE(lines.empty());
    // Only the last line is checked, since libraries may print lines of their own before the
    // program reports its failure.
    EXPECT_EQ(lines.back().rfind("pomvilla: ", 0), 0U) << run.err;
}

/// Distinct colours in a picture (a blank or failed frame has one or two).
std::size_t colourCount(const Image& image) {
    std::set<std::uint32_t> colours;
    // The bound i + 3 keeps all four bytes of a pixel inside the buffer; an empty picture gives 0
    // colours.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Packs red, green and blue into one number, so 255, 0, 255 becomes 0xFF00FF. Alpha is
        // left out: pixels that differ only in alpha count as one colour.
        colours.insert(static_cast<std::uint32_t>(image.rgba[i]) << 16U |
                       static_cast<std::uint32_t>(image.rgba[i + 1]) << 8U | image.rgba[i + 2]);
    }
    return colours.size();
}

class ProgramOnDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        display_ = testDisplay(why);
        if (!display_) {
            // A skip in SetUp keeps the test body from running, which is why the tests can
            // dereference display_ without a check.
            GTEST_SKIP() << why;
        }
    }
    std::optional<std::string> display_;
    TempDir temp_;
};

TEST_F(ProgramOnDisplayTest, ScreenshotsOfTheRunningGameAreWrittenAtTheirVirtualTimes) {
    const std::string early = (temp_.path() / "early.png").string();
    const std::string shot = (temp_.path() / "shot.png").string();
    // The quit time of 6 lies after both screenshot times, so both are reached before the program
    // ends.
    const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--window", "1024", "768", "--screenshot", "0.5",
                                          early, "--screenshot", "5", shot, "--quit-after", "6"},
                                         hostEnvironment(*display_));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& file : {early, shot}) {
        const std::optional<Image> image = readPng(file);
        ASSERT_TRUE(image) << file << " was not written; stderr:\n" << run.err;
        EXPECT_EQ(image->width, 1024);
        EXPECT_EQ(image->height, 768);
        // The bound of 16 sits well above the one or two colours of a blank frame and does not
        // depend on what the game draws.
        EXPECT_GT(colourCount(*image), 16U) << file << " looks blank";
    }
}

TEST_F(ProgramOnDisplayTest, TheWindowSizeGivenIsTheScreenshotSize) {
    const std::string shot = (temp_.path() / "small.png").string();
    // Screenshot and quit share the time 1, so this also covers the edge case: a picture due at
    // the quit time is still taken.
    const ProcessResult run =
        runProcess({POMVILLA_PROGRAM_PATH, "--window", "480", "320", "--screenshot", "1", shot, "--quit-after", "1"},
                   hostEnvironment(*display_));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<Image> image = readPng(shot);
    ASSERT_TRUE(image) << run.err;
    EXPECT_EQ(image->width, 480);
    EXPECT_EQ(image->height, 320);
}

TEST_F(ProgramOnDisplayTest, MissingPicturesAreLoggedAndDrawnAsPlaceholdersWhileTheGameGoesOn) {
    TempDir emptyAssets;
    const std::string shot = (temp_.path() / "placeholders.png").string();
    // The assets folder exists but is empty. A folder that does not exist would be refused with
    // status 2 before the game starts.
    const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--assets", emptyAssets.path().string(),
                                          "--screenshot", "2", shot, "--quit-after", "3"},
                                         hostEnvironment(*display_));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
    const std::optional<Image> image = readPng(shot);
    ASSERT_TRUE(image) << run.err;
    // The engine's placeholder is a magenta and white chequer.
    std::size_t magenta = 0;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
        // The whole && chain is the condition of the ?:, so each pixel adds 1 only if it is
        // exactly 255, 0, 255.
        magenta += image->rgba[i] == 255 && image->rgba[i + 1] == 0 && image->rgba[i + 2] == 255 ? 1 : 0;
    }
    // Asks for more than 100 such pixels so that a few stray ones in a picture cannot pass for a
    // placeholder.
    EXPECT_GT(magenta, 100U);
}

TEST_F(ProgramOnDisplayTest, AScriptIsPlayedAndItsQuitEndsTheSession) {
    const std::string script = (temp_.path() / "session.txt").string();
    // The order of times matters: tap at 0.5, dump at 0.75, the screenshot from the command line
    // at 0.9, quit at 1. The --quit-after of 30 lies far behind the script's own end.
    std::ofstream(script) << "window 640 480\nat 0.5 tap 512 384\nat 0.75 dump\nat 1 quit\n";
    const std::string shot = (temp_.path() / "scripted.png").string();
    const ProcessResult run =
        runProcess({POMVILLA_PROGRAM_PATH, "--script", script, "--screenshot", "0.9", shot, "--quit-after", "30"},
                   hostEnvironment(*display_));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The dump is looked for on standard output, apart from the log and error lines on stderr.
    EXPECT_NE(run.out.find("\"ev\":\"dump\""), std::string::npos) << run.out;
    const std::optional<Image> image = readPng(shot);
    ASSERT_TRUE(image) << run.err;
    EXPECT_EQ(image->width, 640) << "the script's window line sets the window";
    EXPECT_EQ(image->height, 480);
}

TEST_F(ProgramOnDisplayTest, AShaderCacheThatCannotBeWrittenIsTurnedOffWithOneLine) {
    const std::filesystem::path home = temp_.path() / "home-is-a-file";
    std::ofstream(home) << "not a folder";
    std::map<std::string, std::optional<std::string>> env = hostEnvironment(*display_);
    // HOME names a regular file, so no .cache folder can be made below it.
    env["HOME"] = home.string();
    // XDG_CACHE_HOME and MESA_SHADER_CACHE_DIR would take precedence over HOME, and
    // MESA_SHADER_CACHE_DISABLE would switch the cache off beforehand. If the caller's values
    // stayed, the unwritable folder might never be tried.
    env["XDG_CACHE_HOME"] = std::nullopt;
    env["MESA_SHADER_CACHE_DIR"] = std::nullopt;
    env["MESA_SHADER_CACHE_DISABLE"] = std::nullopt;
    const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--quit-after", "0.5"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::size_t lines = 0;
    for (const std::string& line : nonEmptyLines(run.err)) {
        // Counts only lines with this sentence, so other messages on stderr do not disturb the
        // check for exactly one.
        lines += line.find("shader cache is off for this run") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1U) << run.err;
}

/// A sound file of the title made hostile: its name and its bytes (an empty string: past its size bound).
struct DamagedSound {
    const char* file;
    std::string bytes;
};

TEST_F(ProgramOnDisplayTest, DamagedSoundsAreOneLineEachWhileTheGameGoesOn) {
    // The explicit length of 8 is needed: built from the literal alone, the string would stop at
    // the zero byte.
    std::string flac("fLaC\x04\0\xff\xff", 8);
    flac.resize(76, '\xff');
    // The title's music an empty MIDI file and its voice a damaged FLAC stream; then the voice past its bound.
    const std::vector<std::vector<DamagedSound>> runs = {
        {{"SplashMusic.mp3", std::string("MThd\0\0\0\x06\0\0\0\0\0\x60", 14)}, {"Lang_1_SplashVocal.mp3", flac}},
        {{"Lang_1_SplashVocal.mp3", ""}},
    };
    for (const std::vector<DamagedSound>& damaged : runs) {
        const std::filesystem::path assets = temp_.path() / "assets";
        // Both rounds use the same folder, and create_symlink throws if a name already exists, so
        // the first round's links and files must go.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directory(assets);
        for (const auto& entry : std::filesystem::directory_iterator(POMVILLA_ASSET_DIR)) {
            // Names to be damaged must not be linked. Opening such a link for writing below would
            // go through it and overwrite the real asset.
            if (std::none_of(damaged.begin(), damaged.end(),
                             [&entry](const DamagedSound& d) { return entry.path().filename() == d.file; })) {
                std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
            }
        }
        for (const DamagedSound& d : damaged) {
            std::ofstream(assets / d.file, std::ios::binary) << d.bytes;
            // Empty bytes mark the oversized case: the new file is stretched to 64 << 20 =
            // 67108864 bytes. The stream above is already closed, so it cannot interfere with the
            // resize.
            if (d.bytes.empty()) {
                std::filesystem::resize_file(assets / d.file, std::uintmax_t{64} << 20U);  // holes only
            }
        }
        const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--assets", assets.string(), "--quit-after", "2"},
                                             hostEnvironment(*display_));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const DamagedSound& d : damaged) {
            std::size_t lines = 0;
            for (const std::string& line : nonEmptyLines(run.err)) {
                // The name is searched with its quotation marks, so a longer name or a path that
                // merely contains it does not count.
                lines += line.find("\"" + std::string(d.file) + "\"") != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(lines, 1U) << d.file << "\n" << run.err;
        }
    }
}

TEST_F(ProgramOnDisplayTest, AScriptsWindowEventResizesTheRealWindow) {
    const std::string script = (temp_.path() / "turn.txt").string();
    std::ofstream(script) << "window 1024 768\nat 1 window 600 800\nat 2 quit\n";
    const std::string shot = (temp_.path() / "turned.png").string();
    // The picture at 1.8 falls between the resize at 1 and the quit at 2, which leaves the window
    // 0.8 seconds of virtual time to change.
    const ProcessResult run =
        runProcess({POMVILLA_PROGRAM_PATH, "--script", script, "--screenshot", "1.8", shot, "--quit-after", "30"},
                   hostEnvironment(*display_));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<Image> image = readPng(shot);
    ASSERT_TRUE(image) << run.err;
    EXPECT_EQ(image->width, 600) << "the window was turned";
    EXPECT_EQ(image->height, 800);
    EXPECT_GT(colourCount(*image), 16U) << "the turned window looks blank";
}

TEST_F(ProgramOnDisplayTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const ProcessResult run = runProcess(
        {POMVILLA_PROGRAM_PATH, "--screenshot", "0.1", "/nonexistent/folder/shot.png", "--quit-after", "0.2"},
        hostEnvironment(*display_));
    // Status 1, not 2: the command line itself is well formed, and the failure shows only when the
    // picture is saved.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("/nonexistent/folder/shot.png"), std::string::npos) << run.err;
}

TEST_F(ProgramOnDisplayTest, AScreenshotOntoAFullDeviceFailsTheRunWithoutClaimingSuccess) {
    // /dev/full can be opened, but writes to it fail for lack of space. The error therefore comes
    // later than with a missing folder, when the data is written out.
    const ProcessResult run = runProcess(
        {POMVILLA_PROGRAM_PATH, "--screenshot", "0.1", "/dev/full", "--quit-after", "0.2"}, hostEnvironment(*display_));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("/dev/full"), std::string::npos) << run.err;
    // The word must be absent from all of stderr, so an error text such as "could not be written"
    // would fail here as well.
    EXPECT_EQ(run.err.find("written"), std::string::npos) << run.err;
}

TEST_F(ProgramOnDisplayTest, ARequestTheDisplayRefusesIsOneLineAndStatus1) {
    // Runs a separate probe program instead of the game, yet expects the same "pomvilla: " prefix.
    const ProcessResult run = runProcess({DISPLAY_FAULT_PROBE_PATH}, hostEnvironment(*display_));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> lines = nonEmptyLines(run.err);
    ASSERT_EQ(lines.size(), 1U) << run.err;
    EXPECT_EQ(lines[0].rfind("pomvilla: the display refused a request (", 0), 0U) << run.err;
}

TEST_F(ProgramOnDisplayTest, AGraphicsDriverThatFailsToLoadNeverEndsTheGameSilently) {
    // Mesa may fall back to its software driver (the game then runs), or the display refuses the context; either
    // way the program must not end without a line of its own.
    std::map<std::string, std::optional<std::string>> env = hostEnvironment(*display_);
    env["MESA_LOADER_DRIVER_OVERRIDE"] = "bogus";
    const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--quit-after", "0.2"}, env);
    // Status 0 needs no further check. Any other end must be status 1 with a closing line, so a
    // crash, reported as -1, fails.
    if (run.exitCode != 0) {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const std::vector<std::string> lines = nonEmptyLines(run.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("pomvilla: ", 0), 0U) << run.err;
    }
}

TEST_F(ProgramOnDisplayTest, AScreenshotLaterThanTheQuitTimeIsReportedAsNotTaken) {
    const std::string shot = (temp_.path() / "late.png").string();
    // The quit at 0.5 comes before the screenshot at 3, so a picture that was asked for is never
    // due; that counts as a failed run.
    const ProcessResult run = runProcess({POMVILLA_PROGRAM_PATH, "--screenshot", "3", shot, "--quit-after", "0.5"},
                                         hostEnvironment(*display_));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_NE(run.err.find("not taken"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace visual
