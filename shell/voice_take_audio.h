#pragma once
// Where the game's sounds meet the kept takes: a shipped voice with a kept take plays the take instead when
// "our voices" is on; every other sound goes to the host's audio backend unchanged.

#include <string>

/// Plays `fileName` as an effect (no loop, pitch 1, pan 0, gain 1), or the kept take that replaces it.
void playEffectOrTake(const std::string& fileName);
