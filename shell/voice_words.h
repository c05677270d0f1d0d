#pragma once
// The words a grown-up can record in their own voice: every object's name, every level's name, the five game
// instructions and the title voice; each named after the shipped voice file it replaces.

#include <string>
#include <vector>

#include "shell/levels.h"

/// One recordable word.
struct VoiceWord {
    enum class Kind { Object, LevelName, Instruction, Title };
    Kind kind = Kind::Object;
    int level = 0;      // 1 to 13 for objects and level names, else 0
    int number = 0;     // object number 1 to 12, or game number 1 to 5 for an instruction, else 0
    std::string voice;  // the shipped voice it replaces, e.g. "Lang_1_Level_2_5.mp3"
    std::string take;   // the kept take's file name, e.g. "Lang_1_Level_2_5.wav"
    std::string shown;  // what the word says, shown to the grown-up ("zebra", "Wild animals")
};

/// Every recordable word: 156 object names, 13 level names, 5 instructions, the title voice.
inline constexpr int kRecordableWordCount =
    levels::kLevelCount * levels::kObjectsPerLevel + levels::kLevelCount + levels::kGameCount + 1;

/// The recordable words of `language`, level by level (its twelve objects, then its name), then the
/// instructions in game order, then the title voice.
std::vector<VoiceWord> voiceWords(int language);

/// The word that replaces `voice`, or null when that sound is not a recordable word. Points into `words`.
const VoiceWord* findVoiceWord(const std::vector<VoiceWord>& words, const std::string& voice);
