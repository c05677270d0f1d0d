/*
 * Builds ordered lists of picture and sound file names and hands them to the texture cache and the
 * audio engine, so that what comes next is read before it is needed. The list builders only
 * assemble names, while the while… functions join them and start the loading. A new list takes the
 * place of the one before, so each stage must name again whatever the running screen may still
 * need. The stages follow play: title, wave, map, chooser, game, and then the map's pictures again
 * for the way back. Voice names take the language from whichLanguage at the moment of the call, so
 * a later language change reaches them only through another call.
 */
#include "shell/preload_plan.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/texture.h"
#include "shell/asset_names.h"
#include "shell/levels.h"
#include "shell/settings.h"

namespace preloadplan {

namespace {

constexpr int kLevels = levels::kLevelCount;
constexpr int kObjectsPerLevel = levels::kObjectsPerLevel;
constexpr int kRopeFrames = 5;
constexpr int kPlaneHelloFrames = 5;  // frames 0 to 4
constexpr int kPlaneFanFrames = 3;
constexpr int kGames = levels::kGameCount;
constexpr int kRunFrames = 11;
constexpr int kHelloFrames = 9;
constexpr int kHelloVoices = 3;
// Must match setParticle, which draws variant 1 or 2 at random for each sparkle; both are listed
// because either may play.
constexpr int kSparkleSounds = 2;

std::vector<std::string> helloVoices() {
    std::vector<std::string> names;
    for (int v = 1; v <= kHelloVoices; ++v) {
        names.push_back(assetname::helloVoice(v));
    }
    return names;
}

}  // namespace

std::vector<std::string> titlePictures() {
    std::vector<std::string> names{"SplashBG.jpg"};
    for (int f = 1; f <= kRunFrames; ++f) {
        names.push_back(assetname::splashRunFrame(f));
    }
    for (int f = 1; f <= kHelloFrames; ++f) {
        names.push_back(assetname::splashHelloFrame(f));
    }
    return names;
}

std::vector<std::string> levelMapPictures() {
    // The largest first: it costs the most to decode when the map opens.
    std::vector<std::string> names{"Level_BG.jpg", "LS_Plane.png", "Button_Settings.png"};
    for (int n = 1; n <= kLevels; ++n) {
        names.push_back(assetname::levelPicture(n));
    }
    for (int f = 1; f <= kRopeFrames; ++f) {
        names.push_back("LevelRope_" + std::to_string(f) + ".png");
    }
    // These frames count from 0, unlike the rope and fan frames, which count from 1: the names run
    // from LS_Plane_Hello_0.png to LS_Plane_Hello_4.png.
    for (int f = 0; f < kPlaneHelloFrames; ++f) {
        names.push_back("LS_Plane_Hello_" + std::to_string(f) + ".png");
    }
    for (int f = 1; f <= kPlaneFanFrames; ++f) {
        names.push_back("LS_Plane_Fan_" + std::to_string(f) + ".png");
    }
    return names;
}

std::vector<std::string> chooserPictures() {
    std::vector<std::string> names{"SubLevel_Popup.png", "Button_Close.png"};
    for (int g = 1; g <= kGames; ++g) {
        names.push_back(assetname::gameChoicePicture(g));
    }
    return names;
}

std::vector<std::string> gamePictures(int level) {
    std::vector<std::string> names{assetname::levelBackground(level),
                                   "FlashCard_1.png",
                                   "FlashCard_2.png",
                                   "Button_Home.png",
                                   "Button_Hint.png",
                                   "Button_RePlay.png",
                                   "Button_Next.png"};
    // For level 3 this adds Level_3_Obj_1.png to Level_3_Obj_12.png, giving 19 names with the
    // seven above.
    for (int o = 1; o <= kObjectsPerLevel; ++o) {
        names.push_back(assetname::objectPicture(level, o));
    }
    return names;
}

std::vector<std::string> levelMapSounds() {
    std::vector<std::string> names = helloVoices();
    names.insert(names.end(), {"TapItem.mp3", "TapButton.mp3", "PopupOpen.mp3"});
    return names;
}

std::vector<std::string> chooserSounds() {
    std::vector<std::string> names{"PopupOpen.mp3", "TapButton.mp3", "TapItem.mp3"};
    for (int v = 1; v <= kSparkleSounds; ++v) {
        names.push_back(assetname::sparkleSound(v));
    }
    names.emplace_back("PopupClose.mp3");
    return names;
}

std::vector<std::string> gameStartSounds() {
    std::vector<std::string> names;
    for (int g = 1; g <= kGames; ++g) {
        names.push_back(assetname::gameIntroVoice(whichLanguage, g));
    }
    return names;
}

std::vector<std::string> gameSounds(int level) {
    // setParticle plays this one with its big burst; the sparkle sounds below belong to its small
    // one.
    std::vector<std::string> names{"ViewDone.mp3"};
    for (int v = 1; v <= kSparkleSounds; ++v) {
        names.push_back(assetname::sparkleSound(v));
    }
    names.insert(names.end(), {"TapItem.mp3", "TapButton.mp3"});
    for (int o = 1; o <= kObjectsPerLevel; ++o) {
        names.push_back(assetname::objectVoice(whichLanguage, level, o));
    }
    return names;
}

void whileTitlePlays() {
    // The title shows once a session: its pictures go as soon as it has done with them.
    engine::TextureCache::instance().letGoWhenUnused(titlePictures());
    engine::TextureCache::instance().preload(titlePictures());
    std::vector<std::string> voices{assetname::splashVoice(whichLanguage)};
    const std::vector<std::string> hello = helloVoices();
    voices.insert(voices.end(), hello.begin(), hello.end());
    engine::audio().preloadEffects(voices);
}

void whileTitleWaves() {
    std::vector<std::string> names;
    // The wave frames were already listed when the title started, but this list replaces that one,
    // so they are named again, ahead of the map's. The background and the run frames drop off
    // here.
    for (int f = 1; f <= kHelloFrames; ++f) {
        names.push_back(assetname::splashHelloFrame(f));
    }
    std::vector<std::string> map = levelMapPictures();
    names.insert(names.end(), map.begin(), map.end());
    engine::TextureCache::instance().preload(names);
    engine::audio().preloadEffects(levelMapSounds());
    engine::audio().preloadMusic(assetname::kMapMusic);
}

void whileMapWaits() {
    // The map's own pictures and first sounds stay on the lists (its greeting, a second after it opens, shows
    // frames and plays a voice that no sprite holds yet), then the chooser's: a list replaces the one before,
    // and would drop them, or let the cache's trim take them, before the greeting.
    std::vector<std::string> pictures = levelMapPictures();
    const std::vector<std::string> chooser = chooserPictures();
    pictures.insert(pictures.end(), chooser.begin(), chooser.end());
    engine::TextureCache::instance().preload(pictures);
    std::vector<std::string> sounds = levelMapSounds();
    // The two lists share TapItem, TapButton and PopupOpen, so only the two sparkles and
    // PopupClose are appended: six map sounds become nine, each named once. Moving the names out
    // is fine because the chooser's list is a temporary that lives just as long as this loop.
    for (std::string& name : chooserSounds()) {
        if (std::find(sounds.begin(), sounds.end(), name) == sounds.end()) {
            sounds.push_back(std::move(name));
        }
    }
    engine::audio().preloadEffects(sounds);
}

void whileChooserWaits(int level) {
    engine::TextureCache::instance().preload(gamePictures(level));
    std::vector<std::string> sounds = gameStartSounds();
    const std::vector<std::string> chooser = chooserSounds();
    // The chooser is still open and can yet play its sparkle or closing sound, so its six sounds
    // stay listed behind the five intro voices. The two sets have no name in common, so no
    // duplicate check is needed.
    sounds.insert(sounds.end(), chooser.begin(), chooser.end());
    engine::audio().preloadEffects(sounds);
}

void whileGamePlays(int level) {
    // Only the map's pictures are listed, as the game's own were requested while the chooser was
    // open; the sounds, in contrast, are those of the game itself.
    engine::TextureCache::instance().preload(levelMapPictures());
    engine::audio().preloadEffects(gameSounds(level));
}

}  // namespace preloadplan
