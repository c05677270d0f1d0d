// The names the recording screen shows beside each word are the words the shipped voices say: the game's table
// and the content pipeline's level list agree, level by level and object by object.

#include "shell/voice_words.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The pipeline's level list: each level's name and its objects' names, in order.
struct ListedLevel {
    std::string name;
    std::vector<std::string> objects;
};

std::vector<ListedLevel> readLevelList() {
    std::ifstream in(POMVILLA_CONTENT_DIR "/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // A level's entry gives its colour after its name; an object's gives its picture.
    const std::regex entry(R"re("number":\s*\d+,\s*"name":\s*"([^"]*)",\s*"(colour|picture)")re");
    std::vector<ListedLevel> levels;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), entry); it != std::sregex_iterator(); ++it) {
        if ((*it)[2] == "colour") {
            levels.push_back({(*it)[1], {}});
        } else if (!levels.empty()) {
            levels.back().objects.push_back((*it)[1]);
        }
    }
    return levels;
}

TEST(VoiceWordsTest, EveryShownNameIsTheWordThePipelineGaveTheVoice) {
    const std::vector<ListedLevel> listed = readLevelList();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(levels::kLevelCount));
    for (const VoiceWord& word : voiceWords(1)) {
        if (word.kind != VoiceWord::Kind::Object && word.kind != VoiceWord::Kind::LevelName) {
            continue;
        }
        const ListedLevel& level = listed.at(static_cast<std::size_t>(word.level - 1));
        ASSERT_EQ(level.objects.size(), static_cast<std::size_t>(levels::kObjectsPerLevel)) << level.name;
        const std::string& expected = word.kind == VoiceWord::Kind::LevelName
                                          ? level.name
                                          : level.objects.at(static_cast<std::size_t>(word.number - 1));
        EXPECT_EQ(word.shown, expected) << word.voice;
    }
}

}  // namespace
