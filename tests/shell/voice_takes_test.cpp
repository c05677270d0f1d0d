// Kept takes lose nothing: a take is kept whole or not at all, a refused recording, a full disk, a refused write
// or a process killed mid-write leave the previous take playable, a damaged take is one log line and the
// shipped voice, and the "our voices" switch is kept between runs. Where the platform keeps the folder later
// (the page) and loses a change, the takes are read again from the folder as put back, and the sentence is told
// once.
#include "shell/voice_takes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/kept_folders.h"
#include "engine/log.h"
#include "engine/take_preparation.h"
#include "engine/wav_file.h"
#include "tests/support/take_signals.h"
#include "tests/support/temp_folder.h"

namespace {

/// A file store whose disk fills after `room` bytes of file data.
class FullDiskStore final : public engine::FileStore {
public:
    FullDiskStore(std::string folder, std::size_t room) : FileStore(std::move(folder)), room_(room) {}

protected:
    long writeSome(int fd, const std::uint8_t* data, std::size_t size) override {
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, room_);
        room_ -= n;
        return FileStore::writeSome(fd, data, n);
    }

private:
    std::size_t room_;
};

/// A file store whose process dies half way through writing a file (as if killed before the rename).
class DyingStore final : public engine::FileStore {
public:
    using FileStore::FileStore;

protected:
    long writeSome(int fd, const std::uint8_t* data, std::size_t size) override {
        (void)FileStore::writeSome(fd, data, size / 2);
        _exit(9);
    }
};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VoiceTakesTest : public ::testing::Test {
protected:
    std::unique_ptr<VoiceTakes> open() {
        return std::make_unique<VoiceTakes>(std::make_unique<engine::FileStore>(folder_.path()));
    }
    [[nodiscard]] const VoiceWord& word(int index) const { return words_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] std::string pathOf(const VoiceWord& w) const { return folder_.path() + "/" + w.take; }

    testsupport::TempFolder folder_;
    std::vector<VoiceWord> words_ = voiceWords(1);
    engine::MonoSound speech_ = taketest::word(16000, 0.3, 0.5, 0.3, 0.3);
    engine::MonoSound otherSpeech_ = taketest::word(16000, 0.2, 0.8, 0.2, 0.1);
};

TEST_F(VoiceTakesTest, KeptTakesAreSixteenBitMonoFilesNamedAfterTheVoiceAndSurviveARestart) {
    auto takes = open();
    const VoiceWord& zebra = word(12 + 1 + 4);  // level 2, object 5
    ASSERT_EQ(zebra.voice, "Lang_1_Level_2_5.mp3");
    EXPECT_FALSE(takes->takeToPlay(zebra.voice).has_value());
    ASSERT_TRUE(takes->keep(zebra, speech_).done);
    ASSERT_TRUE(takes->keep(word(0), speech_).done);

    const engine::WavReadResult onDisk = engine::decodeWav(fileBytes(folder_.path() + "/Lang_1_Level_2_5.wav"));
    ASSERT_TRUE(onDisk.ok()) << onDisk.error;
    EXPECT_EQ(onDisk.sound.rate, 16000);
    EXPECT_EQ(fileBytes(folder_.path() + "/Lang_1_Level_2_5.wav").at(22), 1U);  // one channel

    // Other files in the folder are not takes.
    std::ofstream(folder_.path() + "/holiday.wav") << "x";
    std::ofstream(folder_.path() + "/Lang_1_Level_14_1.wav") << "x";
    takes = open();
    EXPECT_EQ(takes->count(), 2);
    EXPECT_TRUE(takes->ourVoices());
    const auto played = takes->takeToPlay("Lang_1_Level_2_5.mp3");
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->samples.size(), onDisk.sound.samples.size());
    EXPECT_FALSE(takes->takeToPlay("Lang_1_Level_2_6.mp3").has_value());
    EXPECT_FALSE(takes->takeToPlay("TapItem.mp3").has_value());
}

TEST_F(VoiceTakesTest, EveryFailureKeepsThePreviousTakeAndSaysWhy) {
    const VoiceWord& cow = word(0);
    ASSERT_TRUE(open()->keep(cow, speech_).done);
    const std::vector<std::uint8_t> before = fileBytes(pathOf(cow));

    struct Case {
        const char* what;
        std::unique_ptr<engine::FileStore> store;
        engine::MonoSound raw;
        std::string sentence;
    };
    std::vector<Case> cases;
    cases.push_back({"refused recording", std::make_unique<engine::FileStore>(folder_.path()),
                     taketest::word(16000, 1.0, 0.0, 0.0, 0.0),
                     engine::refusalSentence(engine::TakeRefusal::TooQuiet)});
    cases.push_back({"disk full at once", std::make_unique<FullDiskStore>(folder_.path(), 0), otherSpeech_,
                     engine::writeFailureSentence(ENOSPC)});
    cases.push_back({"disk full half way", std::make_unique<FullDiskStore>(folder_.path(), 1000), otherSpeech_,
                     engine::writeFailureSentence(ENOSPC)});
    for (Case& c : cases) {
        VoiceTakes takes(std::move(c.store));
        const TakeOutcome outcome = takes.keep(cow, c.raw);
        EXPECT_FALSE(outcome.done) << c.what;
        EXPECT_EQ(outcome.sentence, c.sentence) << c.what;
        EXPECT_EQ(fileBytes(pathOf(cow)), before) << c.what;
        EXPECT_TRUE(takes.takeToPlay(cow.voice).has_value()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(pathOf(cow) + ".part")) << c.what;
    }
}

TEST_F(VoiceTakesTest, AFolderThatCannotBeWrittenIsASentence) {
    // Where the voices folder should be there is a plain file: the device refuses the write (even for root).
    const std::string blocked = folder_.path() + "/blocked";
    std::ofstream(blocked) << "x";
    VoiceTakes takes(std::make_unique<engine::FileStore>(blocked + "/voices"));
    const TakeOutcome outcome = takes.keep(word(0), speech_);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.sentence, engine::writeFailureSentence(ENOTDIR));
    EXPECT_EQ(takes.count(), 0);
}

TEST_F(VoiceTakesTest, AProcessKilledMidWriteLeavesThePreviousTakePlayable) {
    const VoiceWord& cow = word(0);
    ASSERT_TRUE(open()->keep(cow, speech_).done);
    const std::vector<std::uint8_t> before = fileBytes(pathOf(cow));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        VoiceTakes dying(std::make_unique<DyingStore>(folder_.path()));
        (void)dying.keep(cow, otherSpeech_);
        _exit(0);  // not reached: the store dies while writing
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    ASSERT_TRUE(std::filesystem::exists(pathOf(cow) + ".part"));  // the half-written take lies beside the old one

    auto takes = open();
    EXPECT_FALSE(std::filesystem::exists(pathOf(cow) + ".part"));
    EXPECT_EQ(fileBytes(pathOf(cow)), before);
    EXPECT_EQ(takes->count(), 1);
    EXPECT_TRUE(takes->takeToPlay(cow.voice).has_value());
}

TEST_F(VoiceTakesTest, ADamagedTakeIsOneLogLineAndTheShippedVoicePlays) {
    const VoiceWord& cow = word(0);
    ASSERT_TRUE(open()->keep(cow, speech_).done);
    std::ofstream(pathOf(cow), std::ios::binary | std::ios::trunc) << "RIFFxxxxWAVEjunk";
    auto takes = open();
    std::vector<std::string> lines;
    const engine::LogSink previous =
        engine::setLogSink([&lines](engine::LogPriority, std::string_view tag, std::string_view msg) {
            lines.emplace_back(std::string(tag) + ": " + std::string(msg));
        });
    EXPECT_FALSE(takes->takeToPlay(cow.voice).has_value());
    EXPECT_FALSE(takes->takeToPlay(cow.voice).has_value());
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("Lang_1_Level_1_1.wav"), std::string::npos) << lines[0];
    // A new take mends it.
    ASSERT_TRUE(takes->keep(cow, speech_).done);
    EXPECT_TRUE(takes->takeToPlay(cow.voice).has_value());
}

TEST_F(VoiceTakesTest, APipeInPlaceOfATakeNeverHoldsTheGameUp) {
    const VoiceWord& cow = word(0);
    auto takes = open();
    ASSERT_TRUE(takes->keep(cow, speech_).done);
    // Swapped for a pipe while the game runs.
    std::filesystem::remove(pathOf(cow));
    ASSERT_EQ(mkfifo(pathOf(cow).c_str(), 0600), 0);
    EXPECT_FALSE(takes->takeToPlay(cow.voice).has_value());  // returns at once: no writer is waited for
}

TEST_F(VoiceTakesTest, TheGamesVoicesSwitchIsKeptAndRemovedTakesPlayTheShippedVoice) {
    auto takes = open();
    EXPECT_TRUE(takes->ourVoices());
    ASSERT_TRUE(takes->keep(word(0), speech_).done);
    ASSERT_TRUE(takes->keep(word(1), speech_).done);
    ASSERT_TRUE(takes->setOurVoices(false).done);
    EXPECT_FALSE(takes->takeToPlay(word(0).voice).has_value());
    EXPECT_TRUE(takes->storedTake(word(0)).has_value());  // still there to hear back

    takes = open();
    EXPECT_FALSE(takes->ourVoices());
    ASSERT_TRUE(takes->setOurVoices(true).done);
    takes = open();
    EXPECT_TRUE(takes->ourVoices());
    ASSERT_TRUE(takes->remove(word(0)).done);
    EXPECT_FALSE(takes->takeToPlay(word(0).voice).has_value());
    EXPECT_TRUE(takes->takeToPlay(word(1).voice).has_value());

    // After everything is removed and the game's voices chosen, the first new take turns our voices on.
    ASSERT_TRUE(takes->setOurVoices(false).done);
    ASSERT_TRUE(takes->removeAll().done);
    EXPECT_EQ(takes->count(), 0);
    EXPECT_FALSE(std::filesystem::exists(pathOf(word(1))));
    ASSERT_TRUE(takes->keep(word(2), speech_).done);
    EXPECT_TRUE(open()->ourVoices());
}

/// A keeper that loses every change told to it: like the page's storage refusing a write, it puts the folder's
/// file back as it was before the change (kept here as bytes, or absent) and tells of the loss once.
class LosingKeeper final : public engine::FolderKeeper {
public:
    explicit LosingKeeper(std::string folder) : folder_(std::move(folder)) {}
    void changed(const std::string& folder, const std::string& name) override {
        if (folder != folder_) {
            return;
        }
        const std::string path = folder + "/" + name;
        if (auto before = kept_.find(name); before != kept_.end()) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(before->second.data()),
                       static_cast<std::streamsize>(before->second.size()));
        } else {
            ::unlink(path.c_str());
        }
        lost_ = true;
    }
    std::string takeLostChange(const std::string& folder) override {
        const bool lost = lost_ && folder == folder_;
        lost_ = lost_ && !lost;
        return lost ? "Lost." : "";
    }
    /// What the platform holds for `name` as last kept.
    void keep(const std::string& name, std::vector<std::uint8_t> bytes) { kept_[name] = std::move(bytes); }

private:
    std::string folder_;
    std::map<std::string, std::vector<std::uint8_t>> kept_;
    bool lost_ = false;
};

TEST_F(VoiceTakesTest, AChangeThePlatformLostLaterIsReadBackFromTheFolderAndToldOnce) {
    auto takes = open();
    ASSERT_TRUE(takes->keep(word(0), speech_).done);
    const std::vector<std::uint8_t> first = fileBytes(pathOf(word(0)));
    auto keeper = std::make_unique<LosingKeeper>(folder_.path());
    keeper->keep(word(0).take, first);
    (void)engine::setFolderKeeper(std::move(keeper));

    // A new take over the first, a take of a word that had none, and the game's voices chosen: each is done in
    // the folder, then lost.
    ASSERT_TRUE(takes->keep(word(0), otherSpeech_).done);
    ASSERT_TRUE(takes->keep(word(1), speech_).done);
    ASSERT_TRUE(takes->setOurVoices(false).done);
    EXPECT_EQ(takes->count(), 2);
    EXPECT_FALSE(takes->ourVoices());

    EXPECT_EQ(takes->takeLostChange(), "Lost.");
    EXPECT_EQ(takes->takeLostChange(), "");
    EXPECT_EQ(takes->count(), 1);
    EXPECT_TRUE(takes->has(word(0)));
    EXPECT_FALSE(takes->has(word(1)));
    EXPECT_TRUE(takes->ourVoices());
    const auto played = takes->takeToPlay(word(0).voice);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(engine::encodeWav(*played), first);
    (void)engine::setFolderKeeper(nullptr);
}

TEST(VoiceTakesFolder, FollowsTheVoicesVariableThenTheDataFolderThenHome) {
    struct Case {
        const char* voices;
        const char* data;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/tmp/v1", "/d", "/h", "/tmp/v1"},
        {nullptr, "/d", "/h", "/d/pomvilla/voices"},
        {nullptr, "relative", "/h", "/h/.local/share/pomvilla/voices"},
        {nullptr, nullptr, "/h", "/h/.local/share/pomvilla/voices"},
    };
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        set("POMVILLA_VOICES", c.voices);
        set("XDG_DATA_HOME", c.data);
        set("HOME", c.home);
        EXPECT_EQ(VoiceTakes::defaultFolder(), c.folder);
    }
    unsetenv("POMVILLA_VOICES");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
