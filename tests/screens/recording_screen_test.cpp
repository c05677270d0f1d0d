// The recording screen on the virtual clock: the settings popup's microphone button leads to it; a word is recorded
// by tap or hold from the WAV-file microphone, heard back, kept, removed; a refused microphone and a refused
// recording are sentences that lose nothing; remove all asks first; the switch chooses whose voices play; a
// microphone that the platform refuses after the recording began, and a change its storage lost later, are
// sentences; where the platform hands files over, all takes go out as one file and come back from a picked one;
// and in every window shape each part is on screen and at least 9 mm across on a 6-inch phone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/capture.h"
#include "engine/file_exchange.h"
#include "engine/kept_folders.h"
#include "engine/take_preparation.h"
#include "engine/wav_file.h"
#include "engine/wav_file_capture.h"
#include "screen_test_support.h"
#include "screens/RecordingScreen.h"
#include "screens/SettingPopup.h"
#include "shell/voice_takes.h"
#include "shell/voice_transfer.h"
#include "tests/support/layout_check.h"
#include "tests/support/take_signals.h"
#include "tests/support/temp_folder.h"

namespace {

using recordinglayout::Button;
using screentest::findClass;
using screentest::kFrame;
using screentest::worldBox;

/// A 16-bit mono WAV file of `sound` at `path`.
void writeWav(const std::string& path, const engine::MonoSound& sound) {
    // Encoded fully in memory and then written in one go. The stream is a temporary that closes at
    // the end of the statement, so the file is complete before a microphone opens it. Binary mode
    // keeps the bytes from being altered as text.
    const std::vector<std::uint8_t> bytes = engine::encodeWav(sound);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Kept takes in a scratch folder and a microphone that hears a WAV file, both put back afterwards.
class RecordingScreenTest : public screentest::ScreenTest {
protected:
    // The base fixture is set up first. The takes live in a subfolder, apart from the two
    // microphone files, and the microphone is installed only after the file it hears has been
    // written.
    void SetUp() override {
        screentest::ScreenTest::SetUp();
        useVoiceTakes(std::make_unique<VoiceTakes>(std::make_unique<engine::FileStore>(folder_.path() + "/voices")));
        writeWav(spoken_, taketest::word(16000, 0.3, 0.5, 0.3, 0.3));
        // Same shape as the spoken word, but with 0.003 where that has 0.3, a hundredth of it. A
        // later test expects this one to be refused as too quiet.
        writeWav(whisper_, taketest::word(16000, 0.3, 0.5, 0.3, 0.003, 0.0));
        useMicrophone(spoken_);
    }
    void TearDown() override {
        // The microphone and the takes are held outside the fixture, so both are dropped here,
        // before the scratch folder goes away with the fixture's members.
        engine::setCapture(nullptr);
        useVoiceTakes(nullptr);
        screentest::ScreenTest::TearDown();
    }
    // Replaces the current microphone, also in the middle of a test. A path where no file exists
    // plays the part of a device without a microphone.
    static void useMicrophone(const std::string& path) {
        engine::setCapture(std::make_unique<engine::WavFileCapture>(path));
    }
    void open(engine::Size window = {1024, 768}) {
        useWindow(window);
        run(RecordingScreen::createScene());
        // One frame runs before the search, so the scene has started when the screen is looked up.
        advance(kFrame);
        screen = findClass<RecordingScreen>(scene());
        ASSERT_NE(screen, nullptr);
    }
    void press(Button b) {
        tapNode(*screen->button(b));
        // Gives the screen time to act on the tap, so callers can check the outcome directly.
        advance(0.1);
    }
    /// Taps Record twice (start, then stop).
    void recordByTaps() {
        // A short tap leaves the recording running after the finger lifts, so a second one is
        // needed to stop it. A long hold behaves differently: there the release ends it.
        press(Button::Record);
        EXPECT_TRUE(screen->recording());
        press(Button::Record);
        EXPECT_FALSE(screen->recording());
    }
    // Picks out the plays of recorded takes. The file name cannot tell them from the game's own
    // voices, because a take is played under the name of the voice it replaces; only the take flag
    // can.
    [[nodiscard]] std::vector<engine::AudioCall> takePlays() {
        std::vector<engine::AudioCall> plays;
        for (const engine::AudioCall& c : audio().calls()) {
            if (c.take) {
                plays.push_back(c);
            }
        }
        return plays;
    }

    // Must stay above the two paths: members are initialised in the order of their declaration,
    // and both paths are built from this folder's.
    testsupport::TempFolder folder_;
    std::string spoken_ = folder_.path() + "/spoken.wav";
    std::string whisper_ = folder_.path() + "/whisper.wav";
    RecordingScreen* screen = nullptr;
};

TEST_F(RecordingScreenTest, TheSettingsPopupsMicrophoneButtonOpensIt) {
    useWindow({1024, 768});
    run(SettingPopup::createScene());
    // Waits out the popup's opening before its button is tapped.
    advance(0.55 + 2 * kFrame);
    std::vector<engine::Node*> microphone =
        screentest::findAll(scene(), [](const engine::Node& n) { return n.fileName() == "Button_Microphone.png"; });
    ASSERT_EQ(microphone.size(), 1U);
    tapNode(*microphone.front());
    // Time for the button's 0.4 s press to end and the scene to change. The search that follows
    // asks for the current scene again and so looks in the new one.
    advance(0.4 + 2 * kFrame);
    EXPECT_NE(findClass<RecordingScreen>(scene()), nullptr);
}

TEST_F(RecordingScreenTest, ShowsEveryWordPageByPageAndTheCount) {
    open();
    EXPECT_EQ(screen->countText(), "0 of 175");
    std::size_t words = 0;
    // Adds up the words of each page before moving on. After kPageCount presses of Next the screen
    // has come full circle, which the check on page 0 confirms.
    for (int page = 0; page < RecordingScreen::kPageCount; ++page) {
        words += screen->pageWords().size();
        press(Button::Next);
    }
    EXPECT_EQ(words, 175U);
    EXPECT_EQ(screen->page(), 0);  // round again to the first level
    // Going back from the first page wraps round to the last one.
    press(Button::Previous);
    EXPECT_EQ(screen->pageWords().size(), 6U);  // the instructions and the title voice
}

TEST_F(RecordingScreenTest, RecordByTapsHearKeepAndRemove) {
    open();
    press(Button::Next);  // level 2
    tapNode(*screen->tile(4));
    // Tiles count from 0 and voice names from 1, so tile 4 on the second page is the name ending
    // in 2_5. The file names checked below depend on this choice, hence the assertion.
    ASSERT_EQ(screen->chosen().voice, "Lang_1_Level_2_5.mp3");
    recordByTaps();
    EXPECT_FALSE(voiceTakes().has(screen->chosen()));  // not kept until Keep
    // Hear plays the fresh recording although it has not been kept yet.
    press(Button::Hear);
    ASSERT_EQ(takePlays().size(), 1U);
    EXPECT_EQ(takePlays()[0].file, "Lang_1_Level_2_5.mp3");
    press(Button::Keep);
    EXPECT_TRUE(voiceTakes().has(screen->chosen()));
    EXPECT_EQ(screen->countText(), "1 of 175");
    // A kept take is stored under the voice's name with .wav in place of .mp3.
    EXPECT_TRUE(std::filesystem::exists(folder_.path() + "/voices/Lang_1_Level_2_5.wav"));
    press(Button::Remove);
    EXPECT_FALSE(voiceTakes().has(screen->chosen()));
    EXPECT_EQ(screen->countText(), "0 of 175");
    // With no take, Hear plays the game's voice.
    press(Button::Hear);
    // The name is the same as for the take before; the flag on the next line is what shows that
    // this is the game's voice.
    EXPECT_EQ(audio().calls().back().file, "Lang_1_Level_2_5.mp3");
    EXPECT_FALSE(audio().calls().back().take);
}

TEST_F(RecordingScreenTest, HoldingRecordRecordsOnlyWhileHeldWithTheMusicPaused) {
    open();
    // The finger goes down and stays down for a full second, which makes this a hold and not a
    // tap.
    host().touchDown(scenetest::worldCentre(*screen->button(Button::Record)));
    advance(1.0);
    EXPECT_TRUE(screen->recording());
    // Another finger's tap does not end a held recording.
    host().touchDown(scenetest::worldCentre(*screen->button(Button::Hear)), 1);
    // A frame between the second finger's touch and its release lets the screen see them as
    // separate events.
    advance(kFrame);
    host().touchUp(scenetest::worldCentre(*screen->button(Button::Hear)), 1);
    advance(kFrame);
    EXPECT_TRUE(screen->recording());
    ASSERT_FALSE(audio().calls().empty());
    // Reads the audio log anew on each call, so the same check serves during the recording and
    // after it.
    const auto musicCalls = [this] {
        std::vector<std::string> calls;
        for (const engine::AudioCall& c : audio().calls()) {
            if (c.channel == "music") {
                calls.push_back(c.call);
            }
        }
        return calls;
    };
    EXPECT_EQ(musicCalls(), std::vector<std::string>{"pause"});
    host().touchUp(scenetest::worldCentre(*screen->button(Button::Record)));
    advance(kFrame);
    EXPECT_FALSE(screen->recording());
    // One pause and one resume in that order: the music comes back once, when the holding finger
    // lifts.
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"pause", "resume"}));
    press(Button::Keep);
    EXPECT_EQ(screen->countText(), "1 of 175");
}

TEST_F(RecordingScreenTest, ARefusedMicrophoneOrRecordingIsASentenceAndThePreviousTakeStays) {
    open();
    recordByTaps();
    press(Button::Keep);
    // No tile was tapped, so the recording went to the word chosen at the start, the first of
    // level 1.
    const std::string take = folder_.path() + "/voices/Lang_1_Level_1_1.wav";
    std::ifstream before(take, std::ios::binary);
    // The take's bytes as they were before the failures, to be compared with the file at the end.
    // The extra parentheses keep this from being read as a function declaration.
    const std::string kept((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

    // There is no file at this path, so recording cannot even start and the screen says why.
    useMicrophone(folder_.path() + "/no-microphone.wav");
    press(Button::Record);
    EXPECT_FALSE(screen->recording());
    EXPECT_EQ(screen->message(), engine::noMicrophoneSentence());

    // The other kind of failure: this microphone starts and stops normally, and the refusal comes
    // only when the finished sound is judged.
    useMicrophone(whisper_);
    recordByTaps();
    EXPECT_EQ(screen->message(), engine::refusalSentence(engine::TakeRefusal::TooQuiet));
    press(Button::Keep);
    // A refused recording leaves nothing to keep, so Keep asks for one and the earlier take is not
    // overwritten.
    EXPECT_EQ(screen->message(), "Record the word first.");

    // Opened again to read what is on disk now. Equal bytes show that the take was not rewritten,
    // which the count alone could not tell.
    std::ifstream after(take, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), kept);
    EXPECT_EQ(screen->countText(), "1 of 175");
}

TEST_F(RecordingScreenTest, RemoveAllAsksFirstAndTheSwitchChoosesWhoseVoicesPlay) {
    open();
    for (int tile = 0; tile < 2; ++tile) {
        tapNode(*screen->tile(tile));
        recordByTaps();
        press(Button::Keep);
    }
    EXPECT_EQ(screen->countText(), "2 of 175");
    // The recorded voices are on to begin with: one press turns them off and the next turns them
    // on again.
    press(Button::Switch);
    EXPECT_FALSE(voiceTakes().ourVoices());
    press(Button::Switch);
    EXPECT_TRUE(voiceTakes().ourVoices());

    press(Button::RemoveAll);
    EXPECT_EQ(voiceTakes().count(), 2);  // only asked
    tapNode(*screen->tile(3));           // anything else keeps them
    // The tap on a tile has withdrawn the question, so this press only asks once more and both
    // takes remain.
    press(Button::RemoveAll);
    EXPECT_EQ(voiceTakes().count(), 2);
    press(Button::RemoveAll);
    // The count is compared only after both presses, so the test does not say which of them
    // emptied the folder.
    press(Button::RemoveAll);
    EXPECT_EQ(voiceTakes().count(), 0);
    EXPECT_EQ(screen->countText(), "0 of 175");
}

TEST_F(RecordingScreenTest, ExportAndImportThroughTheFolder) {
    // Names the folder used for export and import. It is set before the screen opens and applies
    // to the whole process, so it is taken back at the end of the test for the sake of those that
    // follow.
    setenv("POMVILLA_VOICES_EXPORT", (folder_.path() + "/export").c_str(), 1);
    open();
    recordByTaps();
    press(Button::Keep);
    press(Button::Export);
    EXPECT_EQ(screen->message(), "Exported 1 recording to " + folder_.path() + "/export.");
    // Removing the take first means that only the import can bring the count back to 1.
    press(Button::Remove);
    EXPECT_EQ(screen->countText(), "0 of 175");
    press(Button::Import);
    EXPECT_EQ(screen->message(), "Imported 1 recording from " + folder_.path() + "/export.");
    EXPECT_EQ(screen->countText(), "1 of 175");
    unsetenv("POMVILLA_VOICES_EXPORT");
}

/// A microphone like the page's: recording begins at once, and the answer to the ask comes a moment later.
class AskingMicrophone final : public engine::CaptureBackend {
public:
    // An empty string says that the start succeeded, although the person has not answered yet.
    std::string start() override {
        recording_ = true;
        return {};
    }
    engine::MonoSound stop() override {
        recording_ = false;
        return {};
    }
    [[nodiscard]] bool recording() const override { return recording_; }
    // There is trouble to tell whenever nothing is being recorded. refuse() thus both ends the
    // recording and makes the sentence available for the screen's next look.
    [[nodiscard]] std::string trouble() const override { return recording_ ? "" : "Refused by the browser."; }
    /// The person answers no.
    void refuse() { recording_ = false; }

private:
    bool recording_ = false;
};

/// A download and a picker that note what is handed over and hand over what a test chose.
class HandingExchange final : public engine::FileExchange {
public:
    [[nodiscard]] bool available() const override { return true; }
    // Copies the bytes, because the span only borrows them for the duration of the call. The empty
    // result reports success.
    std::string offer(const std::string& name, std::span<const std::uint8_t> bytes) override {
        offeredName = name;
        offered.assign(bytes.begin(), bytes.end());
        return {};
    }
    // Only notes the request. The file arrives later through picked(), as it does when a person
    // takes time to choose.
    void pick(const std::string& accept, std::size_t maxBytes) override {
        asked = accept;
        askedMax = maxBytes;
    }
    // Hands the chosen file over once and leaves nothing behind, so a screen that asks on every
    // frame does not import it twice.
    std::optional<engine::StoredFile> picked() override { return std::exchange(chosen, std::nullopt); }

    std::string offeredName;
    std::vector<std::uint8_t> offered;
    std::string asked;
    std::size_t askedMax = 0;
    std::optional<engine::StoredFile> chosen;
};

/// A keeper that has lost a change and says so once.
class LostChangeKeeper final : public engine::FolderKeeper {
public:
    // Gives the sentence on the first call and an empty string from then on, so the screen has to
    // remember what it was told.
    std::string takeLostChange(const std::string& /*folder*/) override { return std::exchange(lost, ""); }
    std::string lost = "The browser's storage is full.";
};

TEST_F(RecordingScreenTest, AMicrophoneRefusedAfterTheRecordingBeganIsASentence) {
    auto microphone = std::make_unique<AskingMicrophone>();
    // setCapture() takes ownership, so this plain pointer is kept to reach the microphone later.
    // It is good for as long as that microphone stays installed.
    AskingMicrophone* asking = microphone.get();
    engine::setCapture(std::move(microphone));
    open();
    press(Button::Record);
    EXPECT_TRUE(screen->recording());
    asking->refuse();
    // A single frame is enough for the screen to notice the refusal; nothing is pressed in
    // between.
    advance(kFrame);
    EXPECT_EQ(screen->message(), "Refused by the browser.");
    EXPECT_FALSE(screen->recording());
    std::vector<std::string> music;
    for (const engine::AudioCall& c : audio().calls()) {
        if (c.channel == "music") {
            music.push_back(c.call);
        }
    }
    // The refusal ends the recording like a normal stop does, so the music that was paused for it
    // resumes.
    EXPECT_EQ(music, (std::vector<std::string>{"pause", "resume"}));
    press(Button::Record);  // asks again
    EXPECT_TRUE(screen->recording());
}

TEST_F(RecordingScreenTest, AChangeTheStorageLostLaterIsASentence) {
    open();
    recordByTaps();
    press(Button::Keep);
    (void)engine::setFolderKeeper(std::make_unique<LostChangeKeeper>());
    advance(kFrame);
    EXPECT_EQ(screen->message(), "The browser's storage is full.");
    // By this second frame the keeper has nothing more to report. The same sentence still showing
    // proves that an empty answer does not wipe it.
    advance(kFrame);
    EXPECT_EQ(screen->message(), "The browser's storage is full.");
    (void)engine::setFolderKeeper(nullptr);
}

TEST_F(RecordingScreenTest, WhereFilesAreHandedOverTakesGoOutAsOneFileAndComeBackFromAPickedOne) {
    auto handing = std::make_unique<HandingExchange>();
    // Kept to read what the screen handed over and to supply a file, since setFileExchange() takes
    // ownership.
    HandingExchange* exchange = handing.get();
    (void)engine::setFileExchange(std::move(handing));
    open();
    press(Button::Export);
    EXPECT_EQ(screen->message(), "There are no recordings to export yet.");
    // With no takes the screen gives only the sentence and offers no empty bundle.
    EXPECT_TRUE(exchange->offered.empty());
    recordByTaps();
    press(Button::Keep);
    press(Button::Export);
    EXPECT_EQ(exchange->offeredName, "Pomvilla voices.zip");
    EXPECT_EQ(screen->message(), "Exported 1 recording as \"Pomvilla voices.zip\".");
    // The exported bytes are kept to serve as the picked file below, which makes this a round trip
    // through the real bundle.
    const std::vector<std::uint8_t> bundle = exchange->offered;

    press(Button::Remove);
    EXPECT_EQ(screen->countText(), "0 of 175");
    press(Button::Import);
    EXPECT_EQ(exchange->asked, ".zip,application/zip");
    EXPECT_EQ(exchange->askedMax, kMaxBundleBytes);
    EXPECT_EQ(screen->countText(), "0 of 175");  // nothing until a file is chosen
    // The second member is the trouble with the file; left empty it means the file was read. The
    // screen collects it in the next frame without another press.
    exchange->chosen = engine::StoredFile{bundle, {}};
    advance(kFrame);
    EXPECT_EQ(screen->message(), "Imported 1 recording.");
    EXPECT_EQ(screen->countText(), "1 of 175");

    press(Button::Import);
    // A file that could not be read: no bytes, and a sentence that the screen shows unchanged. The
    // takes already there stay as they are.
    exchange->chosen = engine::StoredFile{{}, "The file could not be read. Nothing was imported."};
    advance(kFrame);
    EXPECT_EQ(screen->message(), "The file could not be read. Nothing was imported.");
    EXPECT_EQ(screen->countText(), "1 of 175");
    (void)engine::setFileExchange(nullptr);
}

class RecordingScreenShapeTest : public RecordingScreenTest,
                                 public ::testing::WithParamInterface<layoutcheck::WindowShape> {};

TEST_P(RecordingScreenShapeTest, EveryPartIsOnScreenAndAtLeastNineMillimetresOnASixInchPhone) {
    const engine::Size window = GetParam().pixels;
    // Goes through the app's own launch with the window under test and then switches to the
    // recording screen, where the other tests use open().
    launchApp(window);
    engine::Director::instance().replaceScene(RecordingScreen::createScene());
    advance(0.1);
    screen = findClass<RecordingScreen>(scene());
    ASSERT_NE(screen, nullptr);
    const bool landscape = window.width > window.height;
    // The design follows the orientation, with 1024 on the longer side. A square window would
    // count as portrait, because only a greater width makes it landscape.
    const engine::Size design = landscape ? engine::Size{1024, 768} : engine::Size{768, 1024};
    // Every page, with the longest sentence the screen says showing.
    useMicrophone(folder_.path() + "/no-microphone.wav");
    press(Button::Record);
    ASSERT_EQ(screen->message(), engine::noMicrophoneSentence());
    for (int page = 0; page < RecordingScreen::kPageCount; ++page) {
        screen->showPage(page);
        // Each fault is reported without stopping, so one run lists the problems of all pages for
        // this shape.
        for (const std::string& fault : layoutcheck::checkLayout(*scene(), design)) {
            ADD_FAILURE() << "page " << page << ": " << fault;
        }
    }
    // The window stretched over a 6-inch diagonal: window pixels per millimetre.
    const double perMm = std::hypot(window.width, window.height) / (6.0 * 25.4);
    // Width and height are scaled separately, since the design may be stretched unevenly to fill
    // the window, and the smaller one counts. At 1024 x 768 a box of 100 x 90 units is about 11.9
    // x 10.7 mm, so the result is 10.7.
    const auto millimetres = [&](const engine::Node& n) {
        const engine::Rect box = worldBox(n);
        return std::min(box.size.width * window.width / design.width / perMm,
                        box.size.height * window.height / design.height / perMm);
    };
    // Sizes are measured on the first and the last page only; the last holds just the six
    // instructions and title voice, the layout check above having covered them all.
    for (int page : {0, RecordingScreen::kPageCount - 1}) {
        screen->showPage(page);
        // Walks the buttons by number, which relies on their values running from 0 to kButtonCount
        // - 1 without gaps.
        for (int b = 0; b < recordinglayout::kButtonCount; ++b) {
            EXPECT_GE(millimetres(*screen->button(static_cast<Button>(b))), 9.0) << "button " << b;
        }
        // Pages differ in how many words they hold, so the number of tiles is taken from the page
        // now showing.
        for (std::size_t t = 0; t < screen->pageWords().size(); ++t) {
            EXPECT_GE(millimetres(*screen->tile(static_cast<int>(t))), 9.0) << "tile " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, RecordingScreenShapeTest, ::testing::ValuesIn(layoutcheck::windowShapes()),
                         [](const ::testing::TestParamInfo<layoutcheck::WindowShape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
