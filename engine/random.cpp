// The system random source (arc4random) behind one replaceable function.

#include "engine/random.h"

#include <cstdlib>  // ::arc4random (glibc 2.36+)
#include <memory>
#include <random>

namespace engine {

namespace {
std::function<std::uint32_t()>& sourceSlot() {
    static std::function<std::uint32_t()> source;
    return source;
}
}  // namespace

std::uint32_t random32() {
    if (const auto& source = sourceSlot()) {
        return source();
    }
    return ::arc4random();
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
