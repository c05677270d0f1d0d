#pragma once
// The shortest decimal text of a float that reads back as the same float, on every C++ library the game is
// built with (the web's lacks floating-point std::to_chars).

#include <string>

namespace engine {

/// How the digits are laid out: fixed ("0.001", "12500") or general ("1e-05", "0.25").
enum class FloatNotation : bool { Fixed, General };

/// The shortest text of finite `value` in `notation` that reads back (strtof) as `value`; the C++ library's
/// to_chars where it has one for floats.
[[nodiscard]] std::string shortestFloatText(float value, FloatNotation notation);

/// The same text built with printf and strtof only: the fallback, compiled everywhere so it can be checked
/// against to_chars on the desktop.
[[nodiscard]] std::string shortestFloatTextByPrintf(float value, FloatNotation notation);

}  // namespace engine
