// The recordable words and the names a grown-up sees beside them.

#include "shell/voice_words.h"

#include <array>

#include "shell/asset_names.h"
#include "shell/levels.h"

namespace {

/// A level's shown name and its objects' shown names, in object order.
struct LevelWords {
    // Doubles as the shown text of the level's own LevelName word.
    const char* name;
    // Position decides which voice a name stands beside: "zebra", fifth in the second row, is
    // shown for level 2, object 5. A row with too few names still compiles but ends in null
    // pointers, which must not reach the std::string parameter of word().
    std::array<const char*, levels::kObjectsPerLevel> objects;
};

// The words the shipped voices say, as the content pack was made from them (tools/content/levels.json; a content
// test holds the two equal).
constexpr std::array<LevelWords, levels::kLevelCount> kLevelWords{{
    {"Farm animals",
     {"cow", "pig", "horse", "sheep", "goat", "dog", "cat", "rabbit", "mouse", "duck", "rooster", "turkey"}},
    {"Wild animals",
     {"lion", "tiger", "elephant", "giraffe", "zebra", "monkey", "hippo", "bear", "camel", "koala", "gorilla",
      "crocodile"}},
    {"Sea animals",
     {"fish", "whale", "dolphin", "octopus", "crab", "shark", "turtle", "seal", "starfish", "jellyfish", "sea horse",
      "shell"}},
    {"Birds and bugs",
     {"owl", "parrot", "penguin", "flamingo", "swan", "peacock", "butterfly", "bee", "ladybug", "snail", "caterpillar",
      "spider"}},
    {"Fruit",
     {"apple", "banana", "grapes", "strawberry", "orange", "pear", "watermelon", "cherries", "pineapple", "lemon",
      "kiwi", "blueberries"}},
    {"Vegetables",
     {"carrot", "broccoli", "corn", "potato", "pumpkin", "eggplant", "beans", "tomato", "pepper", "avocado", "peas",
      "mushroom"}},
    {"Food and drink",
     {"bread", "cheese", "egg", "pizza", "milk", "cake", "ice cream", "cookie", "sandwich", "pancakes", "popcorn",
      "doughnut"}},
    {"Vehicles",
     {"car", "bus", "train", "airplane", "boat", "bicycle", "fire truck", "police car", "ambulance", "tractor",
      "helicopter", "rocket"}},
    {"Clothes",
     {"T-shirt", "jeans", "dress", "socks", "shoe", "cap", "jacket", "mittens", "swimsuit", "boot", "hat", "shorts"}},
    {"Home things",
     {"bed", "chair", "couch", "door", "window", "toilet", "bathtub", "toothbrush", "clock", "key", "TV", "broom"}},
    {"Toys and play",
     {"teddy bear", "balloon", "ball", "kite", "bubbles", "puzzle", "crayon", "robot", "skateboard", "dice",
      "roller skate", "slide"}},
    {"Music",
     {"drum", "guitar", "piano", "trumpet", "violin", "triangle", "bell", "microphone", "headphones", "xylophone",
      "tambourine", "recorder"}},
    {"Nature and weather",
     {"sun", "moon", "star", "cloud", "umbrella", "snowflake", "rainbow", "lightning", "tree", "flower", "leaf",
      "mountain"}},
}};

// Indexed by game number less one, so the order here must follow the game numbers: "Group the
// cards" is game 3.
constexpr std::array<const char*, levels::kGameCount> kGameNames{
    "Match the cards", "Pair the cards", "Group the cards", "Find the items", "Odd one out",
};

constexpr const char* kTitleWords = "Welcome to Pom and Villa!";

// Swaps the last four characters for ".wav" without looking at them, so the voice name must end in
// a dot and three letters. "Lang_1_Level_2_5.mp3" has 20 characters; the first 16 are kept.
std::string takeNameOf(const std::string& voice) {
    return voice.substr(0, voice.size() - 4) + ".wav";
}

VoiceWord word(VoiceWord::Kind kind, int level, int number, std::string voice, std::string shown) {
    VoiceWord w;
    w.kind = kind;
    w.level = level;
    w.number = number;
    // Must come before the move on the next line, which empties `voice` into the word.
    w.take = takeNameOf(voice);
    w.voice = std::move(voice);
    w.shown = std::move(shown);
    return w;
}

}  // namespace

// Places are fixed: each level fills 13 entries, so object o of level n sits at (n - 1) * 13 + o -
// 1 and "zebra" at 17. Instructions follow from 169 and the title is last, at 174. The language
// changes only the file names; the shown words stay English.
std::vector<VoiceWord> voiceWords(int language) {
    std::vector<VoiceWord> words;
    // 13 * 12 + 13 + 5 + 1 = 175 entries, so the vector is not reallocated while it fills.
    words.reserve(kRecordableWordCount);
    for (int level = 1; level <= levels::kLevelCount; ++level) {
        const LevelWords& l = kLevelWords.at(static_cast<std::size_t>(level - 1));
        for (int object = 1; object <= levels::kObjectsPerLevel; ++object) {
            words.push_back(word(VoiceWord::Kind::Object, level, object,
                                 assetname::objectVoice(language, level, object),
                                 l.objects.at(static_cast<std::size_t>(object - 1))));
        }
        words.push_back(word(VoiceWord::Kind::LevelName, level, 0, assetname::levelNameVoice(language, level), l.name));
    }
    // Instructions belong to no level, hence level 0; `number` carries the game instead.
    for (int game = 1; game <= levels::kGameCount; ++game) {
        words.push_back(word(VoiceWord::Kind::Instruction, 0, game, assetname::gameIntroVoice(language, game),
                             kGameNames.at(static_cast<std::size_t>(game - 1))));
    }
    words.push_back(word(VoiceWord::Kind::Title, 0, 0, assetname::splashVoice(language), kTitleWords));
    return words;
}

// Scans in list order for an exact match on the shipped voice's name, extension included, so a
// take's ".wav" name finds nothing. The pointer is good only while the vector lives and is not
// reallocated; do not pass a temporary list.
const VoiceWord* findVoiceWord(const std::vector<VoiceWord>& words, const std::string& voice) {
    for (const VoiceWord& w : words) {
        if (w.voice == voice) {
            return &w;
        }
    }
    return nullptr;
}
