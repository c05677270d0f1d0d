#pragma once
// What each screen has decoded ahead while it waits for the child: the pictures of the screen most likely to
// come next. One place for the whole game, so screens only say when they are waiting.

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

/// The title starts: its own pictures (decoded on the workers while the title is built, and its wave before
/// the mascot waves). They are let go as soon as the title has done with them.
void whileTitlePlays();
/// The mascot has run in and waves for the title's last four seconds: the wave, then the map's pictures
/// (decoded now rather than at the start, so that the run's pictures go before the map's come).
void whileTitleWaves();
/// The map waits for a tap on a level: the chooser.
void whileMapWaits();
/// The chooser of `level` is open: that level's game.
void whileChooserWaits(int level);
/// A game is under way: the map it returns to.
void whileGamePlays();

}  // namespace preloadplan
