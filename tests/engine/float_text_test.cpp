// The printf fallback of the shortest float text agrees with the C++ library's to_chars on the numbers a scene
// dump holds: positions, sizes, scales, fractions and tiny values.

#include "engine/float_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::FloatNotation;

struct FloatCase {
    float value;
    FloatNotation notation;
    const char* expected;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.expected;
}

std::string caseName(const testing::TestParamInfo<FloatCase>& param) {
    std::string name =
        std::string(param.param.notation == FloatNotation::Fixed ? "fixed_" : "general_") + param.param.expected;
    for (char& c : name) {
        if (c == '.' || c == '-' || c == '+') {
            c = '_';
        }
    }
    return name;
}

class FloatTextTest : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, PrintfFallbackWritesTheShortestTextThatReadsBack) {
    const FloatCase& c = GetParam();
    const std::string text = engine::shortestFloatTextByPrintf(c.value, c.notation);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value);
    EXPECT_EQ(engine::shortestFloatText(c.value, c.notation), text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatTextTest,
    testing::Values(FloatCase{0.0F, FloatNotation::Fixed, "0"}, FloatCase{512.0F, FloatNotation::Fixed, "512"},
                    FloatCase{-30.5F, FloatNotation::Fixed, "-30.5"}, FloatCase{0.1F, FloatNotation::Fixed, "0.1"},
                    FloatCase{1.0F / 3.0F, FloatNotation::Fixed, "0.33333334"},
                    FloatCase{0.75F, FloatNotation::Fixed, "0.75"},
                    FloatCase{384.017F, FloatNotation::Fixed, "384.017"},
                    FloatCase{1e-5F, FloatNotation::General, "1e-05"},
                    FloatCase{-2.5e-7F, FloatNotation::General, "-2.5e-07"},
                    FloatCase{std::numeric_limits<float>::min(), FloatNotation::General, "1.1754944e-38"}),
    caseName);

TEST(FloatTextAgreement, FallbackMatchesTheLibraryOverASweepOfDesignCoordinates) {
    // Every step of 1/60 of a unit over a screen and a bit: the values moving nodes pass through.
    for (int i = -200; i <= 70000; ++i) {
        const float v = static_cast<float>(i) / 60.0F;
        ASSERT_EQ(engine::shortestFloatTextByPrintf(v, FloatNotation::Fixed),
                  engine::shortestFloatText(v, FloatNotation::Fixed))
            << "at " << i << "/60";
    }
}

}  // namespace
