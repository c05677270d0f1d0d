// The repeated shuffle: a system random draw before every pass, two to thirteen passes over the shared generator.
#include "shell/shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <random>
#include <vector>

#include "engine/random.h"

namespace {

/// A script of system random draws and the number of passes (and draws) it must lead to.
struct ShuffleCase {
    const char* name;
    std::vector<std::uint32_t> draws;
    int passes;
};

/// Names the case in test output.
void PrintTo(const ShuffleCase& c, std::ostream* os) {
    *os << c.name;
}

// r = draw % 12 + 2 is drawn before every pass; the shuffle stops at the first draw with passes done >= r. The
// script's last value repeats.
const ShuffleCase kShuffleCases[] = {
    {"fewest_passes", {0, 0, 0}, 2},               // r = 2, 2, 2: the third draw stops it after 2 passes
    {"most_passes", {11}, 13},                     // r = 13 every time
    {"twelve_wraps_to_two", {12, 24, 0}, 2},       // 12 % 12 = 0: r = 2
    {"late_small_bound_stops_early", {11, 0}, 2},  // r = 13, then 2 at passes 1 (go on) and 2 (stop)
    {"bound_met_on_fourth_draw", {5, 5, 1}, 3},    // r = 7, 7, 3, 3: 3 >= 3 stops after 3 passes
    {"bound_just_missed", {3, 2, 2, 0}, 3},        // r = 5, 4, 4, 2: 3 >= 2 stops after 3 passes
    {"large_draws", {0xFFFFFFFFU}, 5},             // % 12 = 3: r = 5 every time
};

class RepeatedShuffleTest : public ::testing::TestWithParam<ShuffleCase> {
protected:
    void TearDown() override { engine::setRandomSource({}); }
};

TEST_P(RepeatedShuffleTest, DrawsBeforeEveryPassAndOnceMoreToStop) {
    const ShuffleCase& c = GetParam();
    int draws = 0;
    engine::setRandomSource([&draws, next = engine::scriptedRandom(c.draws)]() {
        ++draws;
        return next();
    });
    // Replay on a copy of the shared generator: the result must be exactly `passes` std::shuffle calls.
    std::mt19937 replay = shuffleRandomEngine();
    std::vector<int> items(12);
    std::iota(items.begin(), items.end(), 1);
    std::vector<int> expected = items;
    for (int i = 0; i < c.passes; ++i) {
        std::shuffle(expected.begin(), expected.end(), replay);
    }

    repeatedShuffle(items);

    EXPECT_EQ(draws, c.passes + 1);
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(shuffleRandomEngine() == replay) << "the shared generator advanced by exactly those passes";
}

INSTANTIATE_TEST_SUITE_P(Scripts, RepeatedShuffleTest, ::testing::ValuesIn(kShuffleCases),
                         [](const ::testing::TestParamInfo<ShuffleCase>& i) { return std::string(i.param.name); });

// Drawing after each pass: the draw after pass n stops it when n >= r, so n passes take exactly n draws. The
// script's last value repeats.
const ShuffleCase kDrawAfterCases[] = {
    {"fewest_passes", {0}, 2},                     // r = 2: pass 1 goes on, the draw after pass 2 stops it
    {"most_passes", {11}, 13},                     // r = 13 every time
    {"late_small_bound_stops_early", {11, 0}, 2},  // r = 13 after pass 1, 2 after pass 2
    {"bound_met_on_third_draw", {5, 5, 1}, 3},     // r = 7, 7, 3
    {"bound_just_missed", {3, 2, 0}, 3},           // r = 5, 4, 2: 2 < 4 goes on, 3 >= 2 stops
    {"large_draws", {0xFFFFFFFFU}, 5},             // % 12 = 3: r = 5 every time
};

class ShuffleDrawingAfterEachPassTest : public RepeatedShuffleTest {};

TEST_P(ShuffleDrawingAfterEachPassTest, DrawsOnceAfterEveryPass) {
    const ShuffleCase& c = GetParam();
    int draws = 0;
    engine::setRandomSource([&draws, next = engine::scriptedRandom(c.draws)]() {
        ++draws;
        return next();
    });
    std::mt19937 replay = shuffleRandomEngine();
    std::vector<int> items(12);
    std::iota(items.begin(), items.end(), 1);
    std::vector<int> expected = items;
    for (int i = 0; i < c.passes; ++i) {
        std::shuffle(expected.begin(), expected.end(), replay);
    }

    repeatedShuffle(items, ShuffleDraw::AfterEachPass);

    EXPECT_EQ(draws, c.passes);
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(shuffleRandomEngine() == replay) << "the shared generator advanced by exactly those passes";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShuffleDrawingAfterEachPassTest, ::testing::ValuesIn(kDrawAfterCases),
                         [](const ::testing::TestParamInfo<ShuffleCase>& i) { return std::string(i.param.name); });

TEST(RepeatedShuffle, KeepsEveryItemAndWorksOnShortLists) {
    engine::setRandomSource(engine::scriptedRandom({4}));
    std::vector<int> items{3, 1, 4, 1, 5, 9, 2, 6};
    std::vector<int> sorted = items;
    repeatedShuffle(items);
    std::sort(items.begin(), items.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(items, sorted);

    std::vector<int> empty;
    repeatedShuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    repeatedShuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    engine::setRandomSource({});
}

TEST(RepeatedShuffle, SuccessiveCallsContinueTheSameGenerator) {
    // Two lists shuffled one after the other (as the games deal two halves) differ: the generator is shared
    // and never reseeded between calls.
    engine::setRandomSource(engine::scriptedRandom({0}));
    std::vector<int> first(12);
    std::iota(first.begin(), first.end(), 1);
    std::vector<int> second = first;
    repeatedShuffle(first);
    repeatedShuffle(second);
    EXPECT_NE(first, second);
    engine::setRandomSource({});
}

}  // namespace
