// The repeated shuffle: a varying number of std::shuffle passes over one process-wide Mersenne Twister.
#include "shell/shuffle.h"

#include <algorithm>
#include <random>

#include "engine/random.h"

namespace {

/// A fresh bound r = random % 12 + 2: the shuffling stops once the passes done reach it.
int drawBound() {
    return static_cast<int>(engine::random32() % 12U) + 2;
}

}  // namespace

std::mt19937& shuffleRandomEngine() {
    static std::mt19937 engine;  // created on first use, default seed 5489
    return engine;
}

void repeatedShuffle(std::vector<int>& items, ShuffleDraw draw) {
    if (draw == ShuffleDraw::AfterEachPass) {
        // Shuffle, then draw: the draw after pass n stops it when n >= r, so n passes take n draws.
        for (int done = 1;; ++done) {
            std::shuffle(items.begin(), items.end(), shuffleRandomEngine());
            if (done >= drawBound()) {
                return;
            }
        }
    }
    // Before every pass a fresh bound is drawn; once the passes done reach it, shuffling stops. The draw that
    // stops it is the one after the last pass, so n passes take n + 1 draws (two to thirteen).
    for (int done = 0;; ++done) {
        if (done >= drawBound()) {
            return;
        }
        std::shuffle(items.begin(), items.end(), shuffleRandomEngine());
    }
}
