#pragma once
// The input gate of the interactive screens: input counts only while one chosen sprite is fully opaque.
// 254 looks the same as 255 but closes the gate; a fade back to 255 reopens it when the fade ends.

#include <cstdint>

#include "engine/node.h"

namespace inputgate {

constexpr std::uint8_t kOpen = 255;
constexpr std::uint8_t kClosed = 254;

inline bool isOpen(const engine::Node& gate) {
    return gate.opacity() == kOpen;
}
inline void close(engine::Node& gate) {
    gate.setOpacity(kClosed);
}

}  // namespace inputgate
