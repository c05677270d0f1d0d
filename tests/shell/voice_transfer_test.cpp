// Export and import of kept takes: every take goes out to the folder and comes back in on another device; a
// damaged, foreign or overlong file in the folder is left out and counted, and a folder that cannot be written
// is a sentence. Where files are handed over one at a time, all takes go out as one zip archive and come back
// from one, its files read by the same rules: a damaged or unusable file is left out and counted, and a file
// that is no archive, or too large to be one of takes, imports nothing.
#include "shell/voice_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/wav_file.h"
#include "engine/zip_archive.h"
#include "tests/support/take_signals.h"
#include "tests/support/temp_folder.h"

namespace {

// Sends takes from one store to another, through a folder or through a single zip archive held in
// memory, and checks the counts, the sentence for the user and what arrives. The stores are
// subfolders of one temporary folder: "here" and "there" act as two devices, and exported_ is the
// folder carried between them. In an outcome, moved counts the takes that got through and refused
// those that did not; files that belong to no word are in neither count.
class VoiceTransferTest : public ::testing::Test {
protected:
    std::unique_ptr<VoiceTakes> takesIn(const std::string& name) {
        return std::make_unique<VoiceTakes>(std::make_unique<engine::FileStore>(folder_.path() + "/" + name));
    }
    // Writes straight into the export folder, past the store's own writing, so that a test can
    // plant bad files. An ofstream creates no folders: the export folder has to exist first, or
    // nothing is written and no error shows.
    void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(exported_.folder() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Has to stay above exported_, whose initialiser reads its path: members are built in the
    // order of declaration.
    testsupport::TempFolder folder_;
    engine::FileStore exported_{folder_.path() + "/export"};
    // Each level takes 13 places, its 12 objects and its name, so level 2 begins at index 13. The
    // 13 levels fill 0 to 168, the instructions 169 to 173, and the title voice is last at 174.
    std::vector<VoiceWord> words_ = voiceWords(1);
    engine::MonoSound speech_ = taketest::word(16000, 0.3, 0.5, 0.3, 0.3);
};

TEST_F(VoiceTransferTest, TakesGoOutAndComeBackAndUnusableFilesAreLeftOut) {
    auto here = takesIn("here");
    ASSERT_TRUE(here->keep(words_[0], speech_).done);
    ASSERT_TRUE(here->keep(words_[170], speech_).done);  // an instruction
    const TransferOutcome out = exportTakes(*here, exported_);
    EXPECT_EQ(out.moved, 2);
    EXPECT_EQ(out.refused, 0);
    EXPECT_EQ(out.sentence, "Exported 2 recordings to " + exported_.folder() + ".");
    EXPECT_EQ(exported_.list(".wav"), (std::vector<std::string>{words_[0].take, words_[170].take}));

    std::filesystem::create_directories(exported_.folder());
    writeFile(words_[13].take, {'R', 'I', 'F', 'F', 'x'});                                     // damaged
    writeFile(words_[14].take, engine::encodeWav(taketest::word(16000, 0.1, 7.0, 0.1, 0.3)));  // too long
    writeFile("notes.wav", engine::encodeWav(speech_));                                        // not a word's
    auto there = takesIn("there");
    const TransferOutcome in = importTakes(*there, exported_);
    // Five files lie in the folder by now: the two exported takes come in, the damaged and the
    // overlong one are refused, and notes.wav is passed over without being counted.
    EXPECT_EQ(in.moved, 2);
    EXPECT_EQ(in.refused, 2);
    EXPECT_EQ(in.sentence,
              "Imported 2 recordings from " + exported_.folder() + ". 2 files could not be used and were left out.");
    EXPECT_EQ(there->count(), 2);
    EXPECT_TRUE(there->takeToPlay(words_[0].voice).has_value());
    EXPECT_TRUE(there->takeToPlay(words_[170].voice).has_value());
    // A refused file leaves no trace in the store: its word still counts as having no take.
    EXPECT_FALSE(there->has(words_[13]));
}

TEST_F(VoiceTransferTest, AFolderThatCannotBeWrittenIsASentence) {
    auto here = takesIn("here");
    ASSERT_TRUE(here->keep(words_[0], speech_).done);
    // A plain file stands where the parent folder should be, so a write below it fails with
    // ENOTDIR.
    std::ofstream(folder_.path() + "/blocked") << "x";
    engine::FileStore blocked(folder_.path() + "/blocked/export");
    const TransferOutcome out = exportTakes(*here, blocked);
    EXPECT_EQ(out.moved, 0);
    // On export, refused counts takes that could not be written out, though nothing is wrong with
    // the takes themselves.
    EXPECT_EQ(out.refused, 1);
    EXPECT_NE(out.sentence.find(engine::writeFailureSentence(ENOTDIR)), std::string::npos) << out.sentence;
    // A failed export leaves the source store as it was.
    EXPECT_TRUE(here->has(words_[0]));
}

TEST_F(VoiceTransferTest, TakesGoOutAsOneArchiveAndComeBackFromOne) {
    auto here = takesIn("here");
    ASSERT_TRUE(here->keep(words_[0], speech_).done);
    ASSERT_TRUE(here->keep(words_[174], speech_).done);  // the title voice
    TransferOutcome out;
    const std::vector<std::uint8_t> bundle = exportBundle(*here, out);
    EXPECT_EQ(out.moved, 2);
    EXPECT_EQ(out.sentence, "Exported 2 recordings as \"Pomvilla voices.zip\".");
    const engine::ZipContents contents = engine::readZip(bundle, 10, engine::kMaxWavBytes);
    ASSERT_TRUE(contents.ok());
    // Asserted, not just expected, because the two entries are indexed next.
    ASSERT_EQ(contents.entries.size(), 2U);
    EXPECT_EQ(contents.entries[0].name, words_[0].take);
    EXPECT_EQ(contents.entries[1].name, words_[174].take);
    EXPECT_TRUE(engine::decodeWav(contents.entries[0].bytes).ok());

    auto there = takesIn("there");
    const TransferOutcome in = importBundle(*there, bundle);
    EXPECT_EQ(in.moved, 2);
    EXPECT_EQ(in.refused, 0);
    EXPECT_EQ(in.sentence, "Imported 2 recordings.");
    EXPECT_TRUE(there->takeToPlay(words_[0].voice).has_value());
    EXPECT_TRUE(there->takeToPlay(words_[174].voice).has_value());
}

TEST_F(VoiceTransferTest, AnArchivesUnusableFilesAreLeftOutAndTheOthersKept) {
    std::vector<std::uint8_t> damaged = engine::encodeWav(speech_);
    // The format chunk of a WAV file runs to byte 36 at least, so 30 bytes break off inside it,
    // before any samples.
    damaged.resize(30);
    const std::vector<std::uint8_t> bundle = engine::writeZip({
        {words_[0].take, engine::encodeWav(speech_)},
        {words_[1].take, damaged},
        {words_[2].take, engine::encodeWav(taketest::word(16000, 0.1, 7.0, 0.1, 0.3))},          // too long
        {words_[3].take, engine::encodeWav(taketest::word(16000, 0.3, 0.5, 0.3, 0.0002, 0.0))},  // too quiet
        {"notes.txt", {'h', 'i'}},
    });
    auto there = takesIn("there");
    const TransferOutcome in = importBundle(*there, bundle);
    // Of the five entries one is kept and three are refused, which makes four: notes.txt names no
    // word and is left out of both counts.
    EXPECT_EQ(in.moved, 1);
    EXPECT_EQ(in.refused, 3);
    EXPECT_EQ(in.sentence, "Imported 1 recording. 3 files could not be used and were left out.");
    EXPECT_EQ(there->count(), 1);
    EXPECT_TRUE(there->has(words_[0]));
}

TEST_F(VoiceTransferTest, AFileThatIsNoArchiveImportsNothing) {
    auto there = takesIn("there");
    // Kept beforehand, so that the count of 1 at the end shows that neither failed import added or
    // removed a take.
    ASSERT_TRUE(there->keep(words_[5], speech_).done);
    const std::vector<std::uint8_t> wav = engine::encodeWav(speech_);
    // The bytes are a good recording, but a bare WAV file is not accepted in place of an archive.
    EXPECT_EQ(importBundle(*there, wav).sentence, "The file is not an archive of recordings. Nothing was imported.");
    // One byte over the limit. Zeros are no archive either, so getting the sentence about size
    // shows that size is judged before content.
    const std::vector<std::uint8_t> huge(kMaxBundleBytes + 1, 0);
    EXPECT_EQ(importBundle(*there, huge).sentence,
              "The file is too large to be an export of recordings. Nothing was imported.");
    EXPECT_EQ(there->count(), 1);
}

TEST_F(VoiceTransferTest, ATakeThatCannotBeStoredSaysWhy) {
    std::ofstream(folder_.path() + "/blocked") << "x";
    VoiceTakes blocked(std::make_unique<engine::FileStore>(folder_.path() + "/blocked/voices"));
    // The archive and its recording are usable, so the refusal comes from the store alone. The
    // reason for the failed write then follows the counts in the sentence.
    const TransferOutcome in = importBundle(blocked, engine::writeZip({{words_[0].take, engine::encodeWav(speech_)}}));
    EXPECT_EQ(in.moved, 0);
    EXPECT_EQ(in.refused, 1);
    EXPECT_EQ(in.sentence, "Imported 0 recordings. 1 file could not be used and was left out. " +
                               engine::writeFailureSentence(ENOTDIR));
}

TEST(VoiceTransferFolder, IsTheExportVariableElseAFolderInHome) {
    setenv("POMVILLA_VOICES_EXPORT", "/tmp/x", 1);
    EXPECT_EQ(exportFolder(), "/tmp/x");
    // The variable is looked up at each call, not remembered from the first: the next call has to
    // see that it is gone.
    unsetenv("POMVILLA_VOICES_EXPORT");
    EXPECT_EQ(exportFolder(), std::string(std::getenv("HOME")) + "/Pomvilla voices");
}

}  // namespace
