/*
 * Spells out the file names of the pack as plain strings, without looking at the disk.
 * allAssetNames fills one AssetNames value group by group, running each numbered scheme through
 * addRange and adding the unnumbered names by hand. assetPath then turns any one name into a path
 * under the pack's directory. A file added to the pack under a new name is not picked up until it
 * is listed here.
 */
#include "asset_names.h"

#include <string>

namespace content {

namespace {

// These counts are written out here, separate from those in shell/levels.h, so a new level or game
// has to be entered in both places.
constexpr int kLevels = 13;
constexpr int kObjects = 12;
constexpr int kGames = 5;
constexpr int kLanguage = 1;

// Both ends are included: 0 to 4 adds five names. Nothing is added when `last` is below `first`.
// `format` takes the number and returns the whole file name.
void addRange(std::vector<std::string>& out, int first, int last, const auto& format) {
    for (int i = first; i <= last; ++i) {
        out.push_back(format(i));
    }
}

}  // namespace

// Yields 243 pictures, 178 voices, 11 sounds and 2 fonts, with numbers in names not padded.
AssetNames allAssetNames() {
    AssetNames names;
    auto& p = names.pictures;
    addRange(p, 1, kLevels, [](int n) { return std::string("Level_") + std::to_string(n) + ".png"; });
    addRange(p, 1, kLevels, [](int n) { return std::string("Level_BG_") + std::to_string(n) + ".jpg"; });
    // 13 levels of 12 objects give 156 pictures; level 2, object 5 is "Level_2_Obj_5.png".
    for (int level = 1; level <= kLevels; ++level) {
        addRange(p, 1, kObjects, [level](int o) {
            return std::string("Level_") + std::to_string(level) + "_Obj_" + std::to_string(o) + ".png";
        });
    }
    addRange(p, 1, 11, [](int i) { return std::string("Splash_Run_") + std::to_string(i) + ".png"; });
    addRange(p, 1, 9, [](int i) { return std::string("Splash_Hello_") + std::to_string(i) + ".png"; });
    addRange(p, 1, kGames, [](int g) { return std::string("SubLevel_") + std::to_string(g) + ".png"; });
    // This series counts from 0, unlike the other numbered ones.
    addRange(p, 0, 4, [](int i) { return std::string("LS_Plane_Hello_") + std::to_string(i) + ".png"; });
    addRange(p, 1, 3, [](int i) { return std::string("LS_Plane_Fan_") + std::to_string(i) + ".png"; });
    addRange(p, 1, 5, [](int i) { return std::string("LevelRope_") + std::to_string(i) + ".png"; });
    for (const char* fixed :
         {"ParticleStar.png",    "ParticleStar1.png",      "SplashBG.jpg",         "Level_BG.jpg",
          "Button_Settings.png", "LS_Plane.png",           "SubLevel_Popup.png",   "Button_Close.png",
          "ParentalControl.png", "ParentalControlBtn.png", "SettingPopup.png",     "MusicON.png",
          "MusicOFF.png",        "Button_Home.png",        "Button_Hint.png",      "Button_RePlay.png",
          "Button_Next.png",     "FlashCard_1.png",        "FlashCard_2.png",      "FlashCardPlace.png",
          "FlashCardCut_1.png",  "FlashCardCut_2.png",     "Button_Microphone.png"}) {
        p.emplace_back(fixed);
    }

    auto& v = names.voices;
    // Same pattern as the object voices the game asks for: level 2, object 5 in language 1 is
    // "Lang_1_Level_2_5.mp3".
    for (int level = 1; level <= kLevels; ++level) {
        addRange(v, 1, kObjects, [level](int o) {
            return std::string("Lang_") + std::to_string(kLanguage) + "_Level_" + std::to_string(level) + "_" +
                   std::to_string(o) + ".mp3";
        });
    }
    // The number after "Level_" is a game here, not a level. The "_Intro" ending keeps these apart
    // from the object voices.
    addRange(v, 1, kGames, [](int g) {
        return std::string("Lang_") + std::to_string(kLanguage) + "_Level_" + std::to_string(g) + "_Intro.mp3";
    });
    addRange(v, 1, kLevels, [](int n) {
        return std::string("Lang_") + std::to_string(kLanguage) + "_LevelName_" + std::to_string(n) + ".mp3";
    });
    v.push_back(std::string("Lang_") + std::to_string(kLanguage) + "_SplashVocal.mp3");
    // The greetings carry no language number.
    addRange(v, 1, 3, [](int i) { return std::string("Animation_Hello_") + std::to_string(i) + ".mp3"; });

    names.sounds = {"Sparkle_1.mp3",  "Sparkle_2.mp3",   "TapItem.mp3",   "TapButton.mp3",
                    "ViewDone.mp3",   "SplashMusic.mp3", "GameMusic.mp3", "PopupOpen.mp3",
                    "PopupClose.mp3", "WrongPut.mp3",    "EntryExit.mp3"};
    names.fonts = {"SplashFont.ttf", "NumberFont.ttf"};
    return names;
}

// The directory is fixed when the test is compiled. The path is only put together; whether the
// file exists is not checked.
std::string assetPath(const std::string& name) {
    return std::string(POMVILLA_ASSET_DIR) + "/" + name;
}

}  // namespace content
