// The names the recording screen shows beside each word are the words the shipped voices say: the game's table
// and the content pipeline's level list agree, level by level and object by object.

#include "shell/voice_words.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The pipeline's level list: each level's name and its objects' names, in order.
struct ListedLevel {
    std::string name;
    std::vector<std::string> objects;
};

/// The quoted text after `"key": ` at or after `from`, or nothing; `from` moves past it.
std::optional<std::string> quotedAfter(const std::string& json, const std::string& key, std::size_t& from) {
    const std::string marker = "\"" + key + "\": \"";
    const std::size_t at = json.find(marker, from);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t begin = at + marker.size();
    const std::size_t end = json.find('"', begin);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    from = end + 1;
    return json.substr(begin, end - begin);
}

std::vector<ListedLevel> readLevelList() {
    std::ifstream in(POMVILLA_CONTENT_DIR "/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // Each entry is {"number": N, "name": "...", then "colour" for a level or "picture" for an object.
    std::vector<ListedLevel> levels;
    std::size_t at = json.find("\"levels\"");
    const std::size_t stop = json.find("\"games\"");
    while (at != std::string::npos && at < stop) {
        const std::optional<std::string> name = quotedAfter(json, "name", at);
        if (!name || at > stop) {
            break;
        }
        const std::size_t next = json.find_first_not_of(", ", at);
        if (json.compare(next, 9, "\"colour\":") == 0) {
            levels.push_back({*name, {}});
        } else if (json.compare(next, 10, "\"picture\":") == 0 && !levels.empty()) {
            levels.back().objects.push_back(*name);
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
