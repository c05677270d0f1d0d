#pragma once
// Which scene each game number starts, and where each game's Next button leads.

#include "engine/layer.h"
#include "engine/ref.h"

namespace games {

/// Game numbers, in the chooser's order.
inline constexpr int kMatchGame = 1;
inline constexpr int kPairGame = 2;
inline constexpr int kGroupGame = 3;
inline constexpr int kFindGame = 4;
inline constexpr int kOddGame = 5;

/// Whether game `number` (1 to 5) can be started yet.
[[nodiscard]] bool isGameBuilt(int number);
/// A new scene of game `number` (1 to 5), or null when that game is not built yet.
[[nodiscard]] engine::Ref<engine::Scene> createGameScene(int number);
/// The scene Next leads to from game `number`: the following game on the same level, and the level screen
/// after the last game.
[[nodiscard]] engine::Ref<engine::Scene> createNextScene(int number);
/// A new level screen (Home, the back key, and Next after the last game).
[[nodiscard]] engine::Ref<engine::Scene> createLevelScene();

}  // namespace games
