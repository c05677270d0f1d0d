// The recordable words: every object's name, every level's name, the five instructions and the title voice,
// each once, named after the shipped voice it replaces.
#include "shell/voice_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/asset_names.h"

namespace {

// Builds the word list once, checks the rules that hold for each entry while collecting names into
// sets, then looks up single voices by file name.
TEST(VoiceWords, AreTheObjectAndLevelNamesTheInstructionsAndTheTitleEachOnce) {
    const std::vector<VoiceWord> words = voiceWords(1);
    // 13 levels of 12 objects make 156; 13 level names, 5 instructions and the title bring that to
    // 175.
    EXPECT_EQ(words.size(), 175U);
    EXPECT_EQ(kRecordableWordCount, 175);
    std::set<std::string> voices;
    std::set<std::string> takes;
    int objects = 0;
    for (const VoiceWord& w : words) {
        voices.insert(w.voice);
        takes.insert(w.take);
        // Cutting four characters removes ".mp3", so Lang_1_Level_2_5.mp3 gives
        // Lang_1_Level_2_5.wav.
        EXPECT_EQ(w.take, w.voice.substr(0, w.voice.size() - 4) + ".wav");
        EXPECT_FALSE(w.shown.empty()) << w.voice;
        objects += w.kind == VoiceWord::Kind::Object ? 1 : 0;
    }
    // A set drops repeats, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(voices.size(), words.size());
    EXPECT_EQ(takes.size(), words.size());
    EXPECT_EQ(objects, 156);
    for (const std::string& v : {assetname::objectVoice(1, 13, 12), assetname::levelNameVoice(1, 7),
                                 assetname::gameIntroVoice(1, 5), assetname::splashVoice(1)}) {
        EXPECT_EQ(voices.count(v), 1U) << v;
    }
    const VoiceWord* zebra = findVoiceWord(words, "Lang_1_Level_2_5.mp3");
    ASSERT_NE(zebra, nullptr);
    EXPECT_EQ(zebra->shown, "zebra");
    EXPECT_EQ(zebra->take, "Lang_1_Level_2_5.wav");
    // Sounds outside the list give null, which callers have to check before using the result.
    EXPECT_EQ(findVoiceWord(words, "Animation_Hello_1.mp3"), nullptr);
    EXPECT_EQ(findVoiceWord(words, "TapItem.mp3"), nullptr);
}

}  // namespace
