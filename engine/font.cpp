// TrueType faces and glyph atlases for labels, rasterised with stb_truetype.

#include "engine/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

/// A font file's bytes and the rasteriser's view of them. Shared by the atlases of every size of that font.
class FontFace : public RefCounted {
public:
    /// The face for `fileName`, loaded on first use; a missing or unreadable file logs one line and yields an
    /// invalid face (the atlases then draw placeholder boxes).
    static Ref<FontFace> load(const std::string& fileName);

    explicit FontFace(std::string fileName) : fileName_(std::move(fileName)) {}
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    FontFace(FontFace&&) = delete;
    FontFace& operator=(FontFace&&) = delete;

    [[nodiscard]] bool isValid() const { return valid_; }
    [[nodiscard]] const stbtt_fontinfo& info() const { return info_; }

private:
    std::string fileName_;
    std::vector<std::uint8_t> bytes_;  // must outlive info_, which points into it
    stbtt_fontinfo info_{};
    bool valid_ = false;
};

namespace {

constexpr int kGutter = 1;  // empty pixels between atlas entries so filtering does not bleed
constexpr int kMaxAtlasSide = 8192;

/// Non-owning index of the faces and atlases alive now; entries are removed by the destructors.
struct Registry {
    std::unordered_map<std::string, FontFace*> faces;
    std::unordered_map<std::string, GlyphAtlas*> atlases;
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    Registry(Registry&&) = delete;
    Registry& operator=(Registry&&) = delete;
    ~Registry() { gone = true; }
    static inline bool gone = false;  // labels released during program exit find the registry destroyed
};

Registry& registry() {
    static Registry r;
    return r;
}

std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24U) | (std::uint32_t{b[at + 1]} << 16U) | (std::uint32_t{b[at + 2]} << 8U) |
           std::uint32_t{b[at + 3]};
}

std::uint16_t readU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8U) | b[at + 1]);
}

/// The rasteriser trusts the file's offsets, so a cut-off or damaged file is rejected before it is used: every
/// table must lie inside the file and every glyph location inside the glyph table.
bool tablesInsideFile(const std::vector<std::uint8_t>& b) {
    const std::size_t size = b.size();
    if (size < 12) {
        return false;
    }
    const std::size_t tableCount = readU16(b, 4);
    if (12 + tableCount * 16 > size) {
        return false;
    }
    std::optional<std::pair<std::size_t, std::size_t>> loca;
    std::optional<std::pair<std::size_t, std::size_t>> glyf;
    std::optional<std::size_t> head;
    std::optional<std::size_t> maxp;
    for (std::size_t i = 0; i < tableCount; ++i) {
        const std::size_t rec = 12 + i * 16;
        const std::size_t offset = readU32(b, rec + 8);
        const std::size_t length = readU32(b, rec + 12);
        if (offset > size || length > size - offset) {
            return false;
        }
        const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(rec),
                              b.begin() + static_cast<std::ptrdiff_t>(rec + 4));
        if (tag == "loca") {
            loca = {offset, length};
        } else if (tag == "glyf") {
            glyf = {offset, length};
        } else if (tag == "head" && length >= 54) {
            head = offset;
        } else if (tag == "maxp" && length >= 6) {
            maxp = offset;
        }
    }
    if (!loca || !glyf || !head || !maxp) {
        return true;  // not an outline font with glyph tables; the rasteriser's own checks decide
    }
    const bool longOffsets = readU16(b, *head + 50) != 0;
    const std::size_t glyphCount = readU16(b, *maxp + 4);
    const std::size_t entrySize = longOffsets ? 4 : 2;
    if ((glyphCount + 1) * entrySize > loca->second) {
        return false;
    }
    for (std::size_t g = 0; g <= glyphCount; ++g) {
        const std::size_t at = loca->first + g * entrySize;
        const std::size_t glyphOffset = longOffsets ? readU32(b, at) : std::size_t{readU16(b, at)} * 2;
        if (glyphOffset > glyf->second) {
            return false;
        }
    }
    return true;
}

/// The index of pixel (x, y) in a row-major buffer `width` pixels wide; none of the three is negative.
std::size_t pixelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

/// The number of pixels in a w x h buffer (w and h not negative).
std::size_t pixelCount(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

/// The coverage grown by `radius` pixels in every direction, with a soft one-pixel rim.
std::vector<std::uint8_t> dilate(const std::vector<std::uint8_t>& src, int w, int h, int radius) {
    struct Offset {
        int dx;
        int dy;
        int weight;  // 0..256
    };
    std::vector<Offset> offsets;
    const int reach = radius + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float weight = std::clamp(static_cast<float>(radius) + 1.0F - dist, 0.0F, 1.0F);
            if (weight > 0.0F) {
                offsets.push_back({dx, dy, static_cast<int>(std::lround(weight * 256.0F))});
            }
        }
    }
    std::vector<std::uint8_t> out(src.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int best = 0;
            for (const Offset& o : offsets) {
                const int sx = x + o.dx;
                const int sy = y + o.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                    continue;
                }
                best = std::max(best, src[pixelIndex(sx, sy, w)] * o.weight / 256);
            }
            out[pixelIndex(x, y, w)] = static_cast<std::uint8_t>(best);
        }
    }
    return out;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < kMaxAtlasSide) {
        p *= 2;
    }
    return p;
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

std::string sizeKey(const std::string& fontFile, float pixelSize) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "@%g", static_cast<double>(pixelSize));
    return fontFile + buf.data();
}

}  // namespace

// --- FontFace ---------------------------------------------------------------------------------------------

Ref<FontFace> FontFace::load(const std::string& fileName) {
    auto& faces = registry().faces;
    if (auto it = faces.find(fileName); it != faces.end()) {
        return Ref<FontFace>(it->second);
    }
    auto face = makeRef<FontFace>(fileName);
    faces[fileName] = face.get();
    auto bytes = readAsset(fileName);
    if (!bytes) {
        log(LogPriority::Error, "Label", "Font \"" + fileName + "\" is missing; letters are drawn as boxes");
        return face;
    }
    face->bytes_ = std::move(*bytes);
    const unsigned char* data = face->bytes_.data();
    const int offset = tablesInsideFile(face->bytes_) ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || stbtt_InitFont(&face->info_, data, offset) == 0) {
        log(LogPriority::Error, "Label", "Font \"" + fileName + "\" cannot be read; letters are drawn as boxes");
        face->bytes_.clear();
        return face;
    }
    face->valid_ = true;
    return face;
}

FontFace::~FontFace() {
    if (!Registry::gone) {
        registry().faces.erase(fileName_);
    }
}

// --- GlyphAtlas --------------------------------------------------------------------------------------------

Ref<GlyphAtlas> GlyphAtlas::get(const std::string& fontFile, float pixelSize) {
    const float size = std::max(pixelSize, 1.0F);
    std::string key = sizeKey(fontFile, size);
    auto& atlases = registry().atlases;
    if (auto it = atlases.find(key); it != atlases.end()) {
        return Ref<GlyphAtlas>(it->second);
    }
    auto atlas = makeRef<GlyphAtlas>(FontFace::load(fontFile), key, size);
    atlases[key] = atlas.get();
    return atlas;
}

GlyphAtlas::GlyphAtlas(Ref<FontFace> face, std::string key, float pixelSize)
    : face_(std::move(face)), key_(std::move(key)), pixelSize_(pixelSize) {
    if (face_->isValid()) {
        scale_ = stbtt_ScaleForMappingEmToPixels(&face_->info(), pixelSize_);
        int asc = 0;
        int desc = 0;
        int gap = 0;
        stbtt_GetFontVMetrics(&face_->info(), &asc, &desc, &gap);
        ascent_ = static_cast<float>(asc) * scale_;
        descent_ = static_cast<float>(desc) * scale_;
        lineHeight_ = static_cast<float>(asc - desc + gap) * scale_;
    } else {
        ascent_ = 0.8F * pixelSize_;
        descent_ = -0.2F * pixelSize_;
        lineHeight_ = pixelSize_;
    }
    const int width = nextPowerOfTwo(std::max(256, static_cast<int>(std::ceil(pixelSize_ * 4.0F))));
    const int height = nextPowerOfTwo(std::max(64, static_cast<int>(std::ceil(pixelSize_ * 1.5F))));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;  // white everywhere: edges filter towards white
    }
    texture_ = makeRef<Texture>(key_, width, height, std::move(pixels), !face_->isValid());
}

GlyphAtlas::~GlyphAtlas() {
    if (!Registry::gone) {
        registry().atlases.erase(key_);
    }
}

bool GlyphAtlas::isPlaceholder() const {
    return !face_->isValid();
}

float GlyphAtlas::kerning(char32_t left, char32_t right) const {
    if (!face_->isValid()) {
        return 0.0F;
    }
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face_->info(), static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

const Glyph& GlyphAtlas::glyph(char32_t codepoint, int outlineWidth) {
    const int pad = std::clamp(outlineWidth, 0, 255);
    const std::uint64_t key = (std::uint64_t{codepoint} << 8U) | static_cast<std::uint64_t>(pad);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }

    // Coverage of the bare glyph and its box relative to the pen (y down, as the rasteriser gives it).
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    float advance = 0.0F;
    std::vector<std::uint8_t> coverage;
    const int cp = static_cast<int>(codepoint);
    if (face_->isValid()) {
        int adv = 0;
        int lsb = 0;
        stbtt_GetCodepointHMetrics(&face_->info(), cp, &adv, &lsb);
        advance = static_cast<float>(adv) * scale_;
        if (!isBlank(codepoint)) {
            stbtt_GetCodepointBitmapBox(&face_->info(), cp, scale_, scale_, &x0, &y0, &x1, &y1);
        }
        if (x1 > x0 && y1 > y0) {
            coverage.assign(pixelCount(x1 - x0, y1 - y0), 0);
            stbtt_MakeCodepointBitmap(&face_->info(), coverage.data(), x1 - x0, y1 - y0, x1 - x0, scale_, scale_, cp);
        }
    } else if (isBlank(codepoint)) {
        advance = std::round(0.3F * pixelSize_);
    } else {
        // Placeholder: a hollow box standing on the baseline, about the size of a capital letter.
        advance = std::round(0.65F * pixelSize_);
        x0 = static_cast<int>(std::lround(0.05F * pixelSize_));
        x1 = x0 + std::max(2, static_cast<int>(std::lround(0.55F * pixelSize_)));
        y0 = -std::max(2, static_cast<int>(std::lround(0.7F * pixelSize_)));
        y1 = 0;
        const int w = x1 - x0;
        const int h = y1 - y0;
        const int line = std::max(1, static_cast<int>(pixelSize_ / 20.0F));
        coverage.assign(pixelCount(w, h), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool edge = x < line || y < line || x >= w - line || y >= h - line;
                coverage[pixelIndex(x, y, w)] = edge ? 255 : 0;
            }
        }
    }

    Glyph g;
    g.advance = advance;
    if (!coverage.empty()) {
        const int w = x1 - x0;
        const int h = y1 - y0;
        const int pw = w + 2 * pad;
        const int ph = h + 2 * pad;
        std::vector<std::uint8_t> fill(pixelCount(pw, ph), 0);
        for (int y = 0; y < h; ++y) {
            std::copy_n(coverage.data() + pixelIndex(0, y, w), w, fill.data() + pixelIndex(pad, y + pad, pw));
        }
        const Vec2 fillAt = allocate(pw, ph);
        blit(fill.data(), pw, ph, fillAt);
        g.fillRect = {fillAt, {static_cast<float>(pw), static_cast<float>(ph)}};
        if (pad > 0) {
            const std::vector<std::uint8_t> outline = dilate(fill, pw, ph, pad);
            const Vec2 outlineAt = allocate(pw, ph);
            blit(outline.data(), pw, ph, outlineAt);
            g.outlineRect = {outlineAt, g.fillRect.size};
        }
        g.left = static_cast<float>(x0 - pad);
        g.bottom = static_cast<float>(-y1 - pad);
        g.width = static_cast<float>(pw);
        g.height = static_cast<float>(ph);
    }
    return glyphs_.emplace(key, g).first->second;
}

Vec2 GlyphAtlas::allocate(int w, int h) {
    const int width = texture_->width();
    const int height = texture_->height();
    if (cursorX_ + w + kGutter > width) {
        cursorX_ = 0;
        cursorY_ += rowHeight_;
        rowHeight_ = 0;
    }
    int newWidth = width;
    int newHeight = height;
    while (w + kGutter > newWidth && newWidth < kMaxAtlasSide) {
        newWidth *= 2;
    }
    while (cursorY_ + h + kGutter > newHeight && newHeight < kMaxAtlasSide) {
        newHeight *= 2;
    }
    if (newWidth != width || newHeight != height) {
        // Grow to the right and downwards: pixel coordinates of earlier glyphs stay the same.
        const std::vector<std::uint8_t> old = texture_->pixels();
        texture_->resize(newWidth, newHeight);
        std::vector<std::uint8_t>& px = texture_->mutablePixels();
        px.assign(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4U, 0);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = px[i + 1] = px[i + 2] = 255;
        }
        const auto rowBytes = static_cast<std::size_t>(width) * 4U;
        for (int y = 0; y < height; ++y) {
            std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes), rowBytes,
                        px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * newWidth * 4U));
        }
        texture_->markDirty();
    }
    const Vec2 at{static_cast<float>(cursorX_ + kGutter), static_cast<float>(cursorY_ + kGutter)};
    cursorX_ += w + kGutter;
    rowHeight_ = std::max(rowHeight_, h + kGutter);
    return at;
}

void GlyphAtlas::blit(const std::uint8_t* coverage, int w, int h, Vec2 at) {
    std::vector<std::uint8_t>& px = texture_->mutablePixels();
    const int width = texture_->width();
    const int height = texture_->height();
    const int ox = static_cast<int>(at.x);
    const int oy = static_cast<int>(at.y);
    for (int y = 0; y < h && oy + y < height; ++y) {
        for (int x = 0; x < w && ox + x < width; ++x) {
            const auto i = (static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(ox + x)) *
                           4U;
            px[i + 3] = coverage[static_cast<std::ptrdiff_t>(y * w + x)];
        }
    }
    texture_->markDirty();
}

}  // namespace engine
