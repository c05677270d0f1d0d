// Browser touch identifiers become small engine touch ids: each finger its own, from 1 up (0 is the mouse),
// freed ids reused, unknown fingers ignored.

#include "web/touch_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchIds, EachFingerGetsTheSmallestFreeIdFromOne) {
    web::TouchIds ids;
    EXPECT_EQ(ids.press(7001), 1);
    EXPECT_EQ(ids.press(42), 2);
    EXPECT_EQ(ids.press(7001), 1);  // a repeated start keeps its id
    EXPECT_EQ(ids.find(42), 2);
    EXPECT_EQ(ids.release(7001), 1);
    EXPECT_EQ(ids.press(9), 1);  // the freed id is handed out again
    EXPECT_EQ(ids.press(10), 3);
    EXPECT_EQ(ids.down(), 3U);
}

TEST(TouchIds, FingersNeverSeenGoingDownAreIgnored) {
    web::TouchIds ids;
    EXPECT_FALSE(ids.find(5).has_value());
    EXPECT_FALSE(ids.release(5).has_value());
    ids.press(5);
    EXPECT_EQ(ids.release(5), 1);
    EXPECT_FALSE(ids.release(5).has_value());  // a second end of the same finger
    EXPECT_EQ(ids.down(), 0U);
}

}  // namespace
