// The system random source (arc4random; the browser's entropy source on the web) behind one replaceable function.

#include "engine/random.h"

#include <cstdlib>  // ::arc4random (glibc 2.36+)
#if defined(__EMSCRIPTEN__)
#include <unistd.h>  // ::getentropy, backed by the browser's crypto.getRandomValues
#endif
#include <memory>
#include <random>

namespace engine {

namespace {
std::function<std::uint32_t()>& sourceSlot() {
    static std::function<std::uint32_t()> source;
    return source;
}
#if defined(__EMSCRIPTEN__)
/// The web's C library has no arc4random; its getentropy reads the browser's cryptographic source.
std::uint32_t systemRandom32() {
    std::uint32_t value = 0;
    if (::getentropy(&value, sizeof value) != 0) {
        // Cannot happen in a browser with crypto; a fixed value still keeps the game playable.
        return 0;
    }
    return value;
}
#else
std::uint32_t systemRandom32() {
    return ::arc4random();
}
#endif
}  // namespace

std::uint32_t random32() {
    if (const auto& source = sourceSlot()) {
        return source();
    }
    return systemRandom32();
}

void setRandomSource(std::function<std::uint32_t()> source) {
    sourceSlot() = std::move(source);
}

std::function<std::uint32_t()> scriptedRandom(std::vector<std::uint32_t> values) {
    auto state = std::make_shared<std::pair<std::vector<std::uint32_t>, std::size_t>>(std::move(values), 0);
    return [state]() -> std::uint32_t {
        auto& [list, next] = *state;
        if (list.empty()) {
            return 0;
        }
        const std::uint32_t v = list[std::min(next, list.size() - 1)];
        if (next < list.size()) {
            ++next;
        }
        return v;
    };
}

std::function<std::uint32_t()> seededRandom(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine]() -> std::uint32_t { return static_cast<std::uint32_t>((*engine)()); };
}

}  // namespace engine
