// Built twice by the tests: with a game number of the Next chain it compiles, with any other it must not.
#include "games/GameFrame.h"

#ifndef TRAIT_GAME_NUMBER
#error "TRAIT_GAME_NUMBER names the game number to try"
#endif

constexpr GameTraits kTraits({.number = TRAIT_GAME_NUMBER, .levelBackground = true});
static_assert(kTraits.values().levelBackground);
