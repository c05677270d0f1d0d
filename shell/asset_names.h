#pragma once
// Builders for the file names made from numbers (level, object, language, game, frame). Decimal, no leading
// zeros.

#include <string>

namespace assetname {

std::string levelPicture(int level);                           // "Level_%d.png"
std::string levelBackground(int level);                        // "Level_BG_%d.jpg"
std::string objectPicture(int level, int object);              // "Level_%d_Obj_%d.png"
std::string objectVoice(int language, int level, int object);  // "Lang_%d_Level_%d_%d.mp3"
std::string gameIntroVoice(int language, int game);            // "Lang_%d_Level_%d_Intro.mp3"
std::string levelNameVoice(int language, int level);           // "Lang_%d_LevelName_%d.mp3"
std::string splashVoice(int language);                         // "Lang_%d_SplashVocal.mp3"
std::string helloVoice(int variant);                           // "Animation_Hello_%d.mp3"
std::string splashRunFrame(int frame);                         // "Splash_Run_%d.png"
std::string splashHelloFrame(int frame);                       // "Splash_Hello_%d.png"
std::string gameChoicePicture(int game);                       // "SubLevel_%d.png"
std::string sparkleSound(int variant);                         // "Sparkle_%d.mp3"

inline constexpr const char* kTitleMusic = "SplashMusic.mp3";  // under the title
inline constexpr const char* kMapMusic = "GameMusic.mp3";      // from the map on, through every game

}  // namespace assetname
