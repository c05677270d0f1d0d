// File names built from numbers: plain decimal, no leading zeros, no fixed buffers.
#include "shell/asset_names.h"

namespace assetname {

namespace {

// Pads nothing and checks no range: 7 gives "7", 12 gives "12", and a negative number keeps its
// minus sign.
std::string num(int n) {
    return std::to_string(n);
}

}  // namespace

std::string levelPicture(int level) {
    return "Level_" + num(level) + ".png";
}

std::string levelBackground(int level) {
    return "Level_BG_" + num(level) + ".jpg";
}

std::string objectPicture(int level, int object) {
    return "Level_" + num(level) + "_Obj_" + num(object) + ".png";
}

// Unlike the object's picture name, this has no "Obj" part: language 2, level 3, object 7 gives
// "Lang_2_Level_3_7.mp3". All three arguments are ints, so swapped ones still compile.
std::string objectVoice(int language, int level, int object) {
    return "Lang_" + num(language) + "_Level_" + num(level) + "_" + num(object) + ".mp3";
}

// The number after "Level_" is the game here, not the level: language 1, game 4 gives
// "Lang_1_Level_4_Intro.mp3".
std::string gameIntroVoice(int language, int game) {
    return "Lang_" + num(language) + "_Level_" + num(game) + "_Intro.mp3";
}

std::string levelNameVoice(int language, int level) {
    return "Lang_" + num(language) + "_LevelName_" + num(level) + ".mp3";
}

std::string splashVoice(int language) {
    return "Lang_" + num(language) + "_SplashVocal.mp3";
}

std::string helloVoice(int variant) {
    return "Animation_Hello_" + num(variant) + ".mp3";
}

std::string splashRunFrame(int frame) {
    return "Splash_Run_" + num(frame) + ".png";
}

std::string splashHelloFrame(int frame) {
    return "Splash_Hello_" + num(frame) + ".png";
}

// Games count from 1; the chooser passes its zero-based index plus one.
std::string gameChoicePicture(int game) {
    return "SubLevel_" + num(game) + ".png";
}

std::string sparkleSound(int variant) {
    return "Sparkle_" + num(variant) + ".mp3";
}

}  // namespace assetname
