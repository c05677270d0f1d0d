// The short list a node keeps its action and listener places in: values stay in order and in reach across the
// move from the node's own places to the heap.

#include "engine/inline_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace enginetest {
namespace {

TEST(InlineVectorTest, KeepsItsValuesAcrossTheMoveToTheHeap) {
    engine::InlineVector<std::uint32_t, 2> list;
    EXPECT_TRUE(list.empty());
    for (std::uint32_t v = 10; v < 15; ++v) {
        list.push_back(v);
        EXPECT_EQ(list.onHeap(), list.size() > 2) << "after " << v;
    }
    EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()), (std::vector<std::uint32_t>{10, 11, 12, 13, 14}));
    // The swap-with-last removal the engine does: the last value moves into the freed place.
    list[1] = list.back();
    list.pop_back();
    EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()), (std::vector<std::uint32_t>{10, 14, 12, 13}));
    EXPECT_EQ(list.front(), 10U);
    EXPECT_EQ(list.back(), 13U);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(7);
    EXPECT_EQ(list.front(), 7U);
}

}  // namespace
}  // namespace enginetest
