#pragma once
// The game's scene routes: which screen or game each route of the shell leads to.

namespace pomvilla {

/// Fills the shell's route table with the title, the level map and the five games in chain order. Called by
/// the start of the application (and by harnesses that build scenes without it); calling it again is harmless.
void fillSceneRoutes();

}  // namespace pomvilla
