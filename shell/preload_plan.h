#pragma once
// What each screen has decoded ahead while it waits for the child: the pictures and sounds of the screen most
// likely to come next. One place for the whole game, so screens only say when they are waiting.

#include <string>
#include <vector>

namespace preloadplan {

/// The title's pictures (background, the mascot's run and wave).
std::vector<std::string> titlePictures();
/// The level map's pictures (background, plane, level signs, ropes, buttons).
std::vector<std::string> levelMapPictures();
/// The game chooser's pictures.
std::vector<std::string> chooserPictures();
/// The pictures of a game of `level` and of the card review after it.
std::vector<std::string> gamePictures(int level);

/// The sounds the level map plays first: its greeting, the taps and the chooser's opening.
std::vector<std::string> levelMapSounds();
/// The sounds of the chooser: the press, the sparkle on a picture, the close.
std::vector<std::string> chooserSounds();
/// The sounds a game starts with, whichever of the five is chosen: their intro voices in the current language.
std::vector<std::string> gameStartSounds();
/// The sounds of a game of `level` in play and at its end: the end's burst first, the sparkles, the taps, then
/// the names of the level's objects.
std::vector<std::string> gameSounds(int level);

/// The title starts: its own pictures (decoded on the workers while the title is built, and its wave before
/// the mascot waves), and its voices. The pictures are let go as soon as the title has done with them.
void whileTitlePlays();
/// The mascot has run in and waves for the title's last four seconds: the wave, then the map's pictures
/// (decoded now rather than at the start, so that the run's pictures go before the map's come), the map's
/// first sounds, and the map's music opened.
void whileTitleWaves();
/// The map waits for a tap on a level (it may be built ahead, before the title has gone): its own pictures and
/// first sounds stay listed, and the chooser's follow.
void whileMapWaits();
/// The chooser of `level` is open: that level's game, and the intro voices of the five games.
void whileChooserWaits(int level);
/// A game of `level` is under way: the map it returns to, and the game's sounds.
void whileGamePlays(int level);

}  // namespace preloadplan
