#pragma once
// The repeated shuffle every game and the card review use to order cards.

#include <vector>

/// Shuffles `items` two to thirteen times with std::shuffle over one process-wide std::mt19937 (default seed):
/// before each shuffle r = random32() % 12 + 2 is drawn, and shuffling stops once the count done is >= r.
void repeatedShuffle(std::vector<int>& items);
