// Fuzzes the font loader through what the game does with a font: a label of the game's kind of text, laid
// out, outlined and drawn into the glyph atlas. Any bytes must give letters (real or placeholder boxes) of
// bounded size, never a crash.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/assets.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

std::string& fontDir() {
    static std::string dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fontDir() = "/tmp/pomvilla-fuzz-font-" + std::to_string(::getpid());
    ::mkdir(fontDir().c_str(), 0700);
    engine::setAssetRoot(fontDir());
    engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fontDir() + "/Fuzz.ttf";
    std::FILE* f = std::fopen(path.c_str(), "wb");  // NOLINT(cppcoreguidelines-owning-memory): closed below
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);  // NOLINT(cppcoreguidelines-owning-memory)
    constexpr float kSize = 40.0F;
    auto label = engine::Label::create("Pomvilla AV 10 + 20 = ?\nWo", "Fuzz.ttf", kSize);
    label->enableOutline({0, 0, 0, 255}, 3);
    const engine::Size s = label->contentSize();
    if (!std::isfinite(s.width) || !std::isfinite(s.height)) {
        __builtin_trap();  // a damaged font may have odd advances, never infinite or undefined ones
    }
    for (int i = 0; i < label->letterCount(); ++i) {
        const engine::Sprite* letter = label->letter(i);
        if (letter->texture() && (letter->texture()->width() > 8192 || letter->texture()->height() > 8192)) {
            __builtin_trap();  // the glyph atlas stays within its bound
        }
    }
    return 0;
}
