#pragma once
// The repeated shuffle every game and the card review use to order cards.

#include <cstdint>
#include <random>
#include <vector>

/// When the repeated shuffle draws the system random number that decides whether to shuffle again.
enum class ShuffleDraw : std::uint8_t {
    /// Before every pass, and once more to stop: n passes take n + 1 draws (the card games and the review).
    BeforeEachPass,
    /// After every pass: n passes take n draws, and there is always at least one pass (the find game's order).
    AfterEachPass,
};

/// Shuffles `items` two to thirteen times with std::shuffle over one process-wide std::mt19937 (default seed),
/// drawing r = random32() % 12 + 2 as `draw` says and stopping as soon as the passes done are not fewer than r.
void repeatedShuffle(std::vector<int>& items, ShuffleDraw draw = ShuffleDraw::BeforeEachPass);

/// The process-wide generator the shuffle takes its swap positions from (default state on first use). Tests
/// copy its state to replay a shuffle.
std::mt19937& shuffleRandomEngine();
