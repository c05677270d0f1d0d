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

/// The title starts and plays for nine seconds: its own pictures (decoded on the workers while the title is
/// built, and its wave before the mascot waves), then the map's.
void whileTitlePlays();
/// The map waits for a tap on a level: the chooser.
void whileMapWaits();
/// The chooser of `level` is open: that level's game.
void whileChooserWaits(int level);
/// A game is under way: the map it returns to.
void whileGamePlays();

}  // namespace preloadplan
