// The repeated shuffle: a varying number of std::shuffle passes over one process-wide Mersenne Twister.
#include "shell/shuffle.h"

#include <algorithm>
#include <random>

#include "engine/random.h"

std::mt19937& shuffleRandomEngine() {
    static std::mt19937 engine;  // created on first use, default seed 5489
    return engine;
}

void repeatedShuffle(std::vector<int>& items) {
    // Before every pass a fresh r = random % 12 + 2 is drawn; once the passes done reach r, shuffling stops.
    // The draw that stops it is the one after the last pass, so n passes take n + 1 draws (two to thirteen).
    for (int done = 0;; ++done) {
        const int bound = static_cast<int>(engine::random32() % 12U) + 2;
        if (done >= bound) {
            return;
        }
        std::shuffle(items.begin(), items.end(), shuffleRandomEngine());
    }
}
