#pragma once
// The system random source behind one function, so tests and the headless runner can script it.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// A fresh 32-bit random number from the current source (the C library's arc4random by default).
std::uint32_t random32();
/// Replaces the source; an empty function restores the system source.
void setRandomSource(std::function<std::uint32_t()> source);
/// A source that returns the given values in order, then repeats the last one (tests).
std::function<std::uint32_t()> scriptedRandom(std::vector<std::uint32_t> values);
/// A deterministic pseudo-random source seeded with `seed` (the runner's `seed N`).
std::function<std::uint32_t()> seededRandom(std::uint32_t seed);

}  // namespace engine
