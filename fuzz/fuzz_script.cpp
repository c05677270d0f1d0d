// Fuzzes the headless runner's script parser: any bytes either parse into a script within its bounds or give
// one error naming a line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT: the input's bytes as text
    const engine::ScriptParse parsed = engine::parseScript(text);
    if (parsed.error) {
        if (parsed.error->message.empty() || parsed.error->message.find('\n') != std::string::npos ||
            parsed.error->message.size() > 400) {
            __builtin_trap();  // an error is one short line
        }
        return 0;
    }
    double last = 0.0;
    for (const engine::ScriptCommand& c : parsed.script.commands) {
        if (!(c.time >= last && c.time <= engine::kMaxScriptTime) || !std::isfinite(c.point.x) ||
            !std::isfinite(c.point.y)) {
            __builtin_trap();  // accepted commands are in time order, in range and finite
        }
        last = c.time;
    }
    return 0;
}
