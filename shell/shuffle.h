#pragma once
// The repeated shuffle every game and the card review use to order cards.

#include <random>
#include <vector>

/// Shuffles `items` two to thirteen times with std::shuffle over one process-wide std::mt19937 (default seed):
/// each shuffle is preceded by one fresh draw r = random32() % 12 + 2, and after it shuffling stops once the
/// count done is >= that r. Exactly one system random draw per shuffle.
void repeatedShuffle(std::vector<int>& items);

/// The process-wide generator the shuffle takes its swap positions from (default state on first use). Tests
/// copy its state to replay a shuffle.
std::mt19937& shuffleRandomEngine();
