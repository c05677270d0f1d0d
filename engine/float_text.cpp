// Shortest round-trip float text: to_chars where the C++ library has it for floats, printf and strtof elsewhere.

#include "engine/float_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <charconv>
#endif

namespace engine {

namespace {

/// Digits after the point (fixed) or significant digits (general) that always suffice for a float.
constexpr int kMaxFixedDecimals = 160;  // the smallest subnormal float has 149 decimals after the point
constexpr int kMaxSignificant = 9;

}  // namespace

std::string shortestFloatTextByPrintf(float value, FloatNotation notation) {
    std::array<char, 256> buf{};
    const bool fixed = notation == FloatNotation::Fixed;
    const int first = fixed ? 0 : 1;
    const int last = fixed ? kMaxFixedDecimals : kMaxSignificant;
    for (int digits = first; digits <= last; ++digits) {
        const int n =
            std::snprintf(buf.data(), buf.size(), fixed ? "%.*f" : "%.*g", digits, static_cast<double>(value));
        if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) {
            break;
        }
        if (std::strtof(buf.data(), nullptr) == value) {
            return {buf.data(), static_cast<std::size_t>(n)};
        }
    }
    const int n = std::snprintf(buf.data(), buf.size(), "%.*g", kMaxSignificant, static_cast<double>(value));
    return {buf.data(), n > 0 ? static_cast<std::size_t>(n) : 0};
}

std::string shortestFloatText(float value, FloatNotation notation) {
#if defined(__EMSCRIPTEN__)
    return shortestFloatTextByPrintf(value, notation);
#else
    std::array<char, 256> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value,
                      notation == FloatNotation::Fixed ? std::chars_format::fixed : std::chars_format::general);
    return {buf.data(), res.ptr};
#endif
}

}  // namespace engine
