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
    // Each pass is preceded by one fresh draw r = random % 12 + 2; after the pass, stop once the passes done
    // reach that r. One draw per pass, two to thirteen passes.
    int done = 0;
    int bound = 0;
    do {
        bound = static_cast<int>(engine::random32() % 12U) + 2;
        std::shuffle(items.begin(), items.end(), shuffleRandomEngine());
        ++done;
    } while (done < bound);
}
