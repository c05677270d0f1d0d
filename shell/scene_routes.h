#pragma once
// Where the scenes lead: the title, the level map, the game behind each chooser picture and the Next chain.
// Screens and games call these; the factories behind them are a table that the top of the game fills at start-up
// (as the hosts hand their backends to the engine), so neither the screens nor the games include each other.

#include <algorithm>
#include <array>

#include "engine/layer.h"
#include "engine/ref.h"

namespace routes {

/// Game numbers, in the chooser's order.
inline constexpr int kMatchGame = 1;
inline constexpr int kPairGame = 2;
inline constexpr int kGroupGame = 3;
inline constexpr int kFindGame = 4;
inline constexpr int kOddGame = 5;
inline constexpr int kGameCount = 5;

/// The Next chain: Next from kNextChain[i] leads to kNextChain[i + 1], and from the last to the level map.
inline constexpr std::array<int, kGameCount> kNextChain{kMatchGame, kPairGame, kGroupGame, kFindGame, kOddGame};

/// Whether `number` is a game of the chain (compile time, for the games' traits). Iterator form: the browser
/// build's C++ library has no range algorithms yet.
consteval bool isChainGame(int number) {
    return std::any_of(kNextChain.begin(), kNextChain.end(), [number](int n) { return n == number; });
}

/// Makes a new scene of one screen or game.
using SceneFactory = engine::Ref<engine::Scene> (*)();

/// The factories behind the routes. An empty entry leads nowhere: its route gives a null scene, which the
/// director ignores.
struct SceneTable {
    SceneFactory title = nullptr;
    SceneFactory level = nullptr;
    /// Indexed by game number - 1, in chain order.
    std::array<SceneFactory, kGameCount> games{};
};

/// Installs the table that every route below reads (replacing the one before).
void setSceneTable(const SceneTable& table);

/// A new title screen.
[[nodiscard]] engine::Ref<engine::Scene> createTitleScene();
/// A new level screen (after the title, Home, the back key, and Next after the last game).
[[nodiscard]] engine::Ref<engine::Scene> createLevelScene();
/// A new scene of game `number` (1 to 5), or null for a number outside the chain.
[[nodiscard]] engine::Ref<engine::Scene> createGameScene(int number);
/// The scene Next leads to from game `number`: the following game of the chain, or the level screen after the
/// last one.
[[nodiscard]] engine::Ref<engine::Scene> createNextScene(int number);

}  // namespace routes
