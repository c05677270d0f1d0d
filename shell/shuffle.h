#pragma once
// The repeated shuffle every game and the card review use to order cards.

#include <random>
#include <vector>

/// Shuffles `items` two to thirteen times with std::shuffle over one process-wide std::mt19937 (default seed):
/// before every pass a fresh r = random32() % 12 + 2 is drawn, and shuffling stops as soon as the passes done are
/// not fewer than r. n passes therefore take n + 1 system random draws.
void repeatedShuffle(std::vector<int>& items);

/// The process-wide generator the shuffle takes its swap positions from (default state on first use). Tests
/// copy its state to replay a shuffle.
std::mt19937& shuffleRandomEngine();
