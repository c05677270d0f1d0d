// The microphones: the WAV-file one hands back its file's sound for each recording; a missing or damaged file,
// or no microphone at all, is a plain sentence and no recording.
#include "engine/capture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/wav_file.h"
#include "engine/wav_file_capture.h"
#include "tests/support/take_signals.h"
#include "tests/support/temp_folder.h"

namespace {

// The WAV-file microphone can be used again: each start and stop pair returns the whole sound, so
// the second pass must not find the file already played out. A stop with no start before it
// returns an empty sound.
TEST(WavFileCapture, EachRecordingHearsTheFile) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "/said.wav";
    const engine::MonoSound said = taketest::word(16000, 0.2, 0.5, 0.2, 0.3);
    const std::vector<std::uint8_t> bytes = engine::encodeWav(said);
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the microphone opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine::WavFileCapture mic(path);
    EXPECT_TRUE(mic.stop().samples.empty());  // nothing was recording
    for (int take = 0; take < 2; ++take) {
        ASSERT_EQ(mic.start(), "");
        EXPECT_TRUE(mic.recording());
        const engine::MonoSound heard = mic.stop();
        EXPECT_FALSE(mic.recording());
        EXPECT_EQ(heard.rate, 16000);
        EXPECT_EQ(heard.samples.size(), said.samples.size());
    }
}

TEST(WavFileCapture, AMissingOrDamagedFileIsARefusedMicrophone) {
    testsupport::TempFolder folder;
    const std::string damaged = folder.path() + "/damaged.wav";
    std::ofstream(damaged) << "RIFF....WAVEfmt ";
    // Three ways to fail: a path with no file, a file cut off after its first 16 bytes, and a
    // folder in place of a file.
    for (const std::string& path : {folder.path() + "/missing.wav", damaged, folder.path()}) {
        engine::WavFileCapture mic(path);
        EXPECT_EQ(mic.start(), engine::noMicrophoneSentence()) << path;
        EXPECT_FALSE(mic.recording()) << path;
        EXPECT_TRUE(mic.stop().samples.empty()) << path;
    }
}

TEST(Capture, UntilAHostInstallsOneThereIsNoMicrophone) {
    // The call hands back the installed capture. It is kept and put back at the end, because the
    // setting is global and would otherwise reach later tests.
    auto previous = engine::setCapture(nullptr);
    EXPECT_EQ(engine::capture().start(), engine::noMicrophoneSentence());
    EXPECT_FALSE(engine::capture().recording());
    engine::setCapture(std::move(previous));
}

}  // namespace
