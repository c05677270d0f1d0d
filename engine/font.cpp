// TrueType faces and glyph atlases for labels: FreeType reads and rasterises the font file (and strokes the
// outlines), HarfBuzz reads its pair kerning. Both are made to take damaged or hostile font files.

#include "engine/font.h"

#include <ft2build.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {

/// A font file's bytes and the rasteriser's and shaper's views of them. Shared by the atlases of every size
/// of that font.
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

    [[nodiscard]] bool isValid() const { return face_ != nullptr; }
    /// Font units per em, and the vertical metrics in font units (descent negative).
    [[nodiscard]] float unitsPerEm() const { return static_cast<float>(face_->units_per_EM); }
    [[nodiscard]] float ascender() const { return static_cast<float>(face_->ascender); }
    [[nodiscard]] float descender() const { return static_cast<float>(face_->descender); }
    [[nodiscard]] float lineSpacing() const { return static_cast<float>(face_->height); }
    /// Pen movement after `codepoint`, in font units.
    [[nodiscard]] float advance(char32_t codepoint) const;
    /// Extra pen movement between two neighbouring letters, in font units (cached per pair).
    float kerning(char32_t left, char32_t right);
    /// The glyph's coverage at `pixelSize` pixels per em, stroked `outline` pixels outwards when above 0;
    /// nullopt for a glyph with nothing to draw (or a damaged one larger than `maxSide` pixels).
    std::optional<GlyphCoverage> rasterise(char32_t codepoint, float pixelSize, int outline, int maxSide);

private:
    bool open();

    std::string fileName_;
    std::vector<std::uint8_t> bytes_;  // must outlive face_ and shaper_, which read from it
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* shaperFace_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* pair_ = nullptr;
    std::unordered_map<std::uint64_t, float> kerning_;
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

/// The index of pixel (x, y) in a row-major buffer `width` pixels wide; none of the three is negative.
std::size_t pixelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

/// The number of pixels in a w x h buffer (w and h not negative).
std::size_t pixelCount(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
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
        log(LogPriority::Error, "Label",
            "Font \"" + fileName + "\" " + whyUnreadable(fileName) + "; letters are drawn as boxes");
        return face;
    }
    face->bytes_ = std::move(*bytes);
    if (!face->open()) {
        log(LogPriority::Error, "Label", "Font \"" + fileName + "\" cannot be read; letters are drawn as boxes");
    }
    return face;
}

bool FontFace::open() {
    // TrueType allows 16 to 16384 units per em; anything else is a damaged header (and 0 would divide by zero).
    constexpr FT_UShort kMinUnitsPerEm = 16;
    constexpr FT_UShort kMaxUnitsPerEm = 16384;
    FT_Face face = nullptr;
    const bool opened = !bytes_.empty() && FT_Init_FreeType(&library_) == 0 &&
                        FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face) == 0;
    if (opened && FT_IS_SCALABLE(face) && face->units_per_EM >= kMinUnitsPerEm &&
        face->units_per_EM <= kMaxUnitsPerEm && FT_Stroker_New(library_, &stroker_) == 0) {
        face_ = face;
        blob_ = hb_blob_create(reinterpret_cast<const char*>(bytes_.data()),  // NOLINT: bytes as the shaper reads them
                               static_cast<unsigned>(bytes_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        shaperFace_ = hb_face_create(blob_, 0);
        shaper_ = hb_font_create(shaperFace_);
        hb_font_set_scale(shaper_, face_->units_per_EM, face_->units_per_EM);
        pair_ = hb_buffer_create();
        return true;
    }
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    bytes_.clear();
    return false;
}

FontFace::~FontFace() {
    if (!Registry::gone) {
        registry().faces.erase(fileName_);
    }
    hb_buffer_destroy(pair_);
    hb_font_destroy(shaper_);
    hb_face_destroy(shaperFace_);
    hb_blob_destroy(blob_);
    if (stroker_ != nullptr) {
        FT_Stroker_Done(stroker_);
    }
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

float FontFace::advance(char32_t codepoint) const {
    FT_Fixed units = 0;
    const FT_UInt index = FT_Get_Char_Index(face_, codepoint);
    if (FT_Get_Advance(face_, index, FT_LOAD_NO_SCALE, &units) != 0) {
        return 0.0F;
    }
    return static_cast<float>(units);
}

float FontFace::kerning(char32_t left, char32_t right) {
    const std::uint64_t key = (std::uint64_t{left} << 32U) | std::uint64_t{right};
    if (auto it = kerning_.find(key); it != kerning_.end()) {
        return it->second;
    }
    // Shape the two letters alone with ligatures off: whatever the first one's advance gains or loses against
    // its own width is the pair's kerning.
    static const std::array<hb_feature_t, 4> kFeatures = [] {
        std::array<hb_feature_t, 4> f{};
        const std::array<const char*, 4> names{"-liga", "-clig", "-calt", "-dlig"};
        for (std::size_t i = 0; i < f.size(); ++i) {
            hb_feature_from_string(names[i], -1, &f[i]);
        }
        return f;
    }();
    hb_buffer_reset(pair_);
    const std::array<std::uint32_t, 2> text{static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right)};
    hb_buffer_add_utf32(pair_, text.data(), 2, 0, 2);
    hb_buffer_set_direction(pair_, HB_DIRECTION_LTR);
    hb_buffer_set_script(pair_, HB_SCRIPT_LATIN);
    hb_shape(shaper_, pair_, kFeatures.data(), static_cast<unsigned>(kFeatures.size()));
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(pair_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(pair_, &count);
    float k = 0.0F;
    if (count == 2 && info != nullptr && pos != nullptr) {
        k = static_cast<float>(pos[0].x_advance - hb_font_get_glyph_h_advance(shaper_, info[0].codepoint));
    }
    kerning_.emplace(key, k);
    return k;
}

std::optional<GlyphCoverage> FontFace::rasterise(char32_t codepoint, float pixelSize, int outline, int maxSide) {
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0F));
    if (FT_Set_Char_Size(face_, 0, size, 72, 72) != 0 ||
        FT_Load_Glyph(face_, FT_Get_Char_Index(face_, codepoint), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::nullopt;
    }
    // A damaged glyph may claim points far outside the em; its bitmap would be huge, so it draws nothing.
    FT_BBox box{};
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    const FT_Pos limit = static_cast<FT_Pos>(maxSide) * 64;
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit || std::abs(box.xMin) > limit ||
        std::abs(box.yMax) > limit) {
        return std::nullopt;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face_->glyph, &glyph) != 0) {
        return std::nullopt;
    }
    bool ok = true;
    if (outline > 0) {
        FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        ok = FT_Glyph_StrokeBorder(&glyph, stroker_, 0, 1) == 0;  // the outer border, filled
    }
    ok = ok && FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    std::optional<GlyphCoverage> out;
    if (ok) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);  // NOLINT: FreeType's glyph subclass
        const FT_Bitmap& bm = bitmapGlyph->bitmap;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            GlyphCoverage g;
            g.x0 = bitmapGlyph->left;
            g.y0 = -bitmapGlyph->top;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
            for (int y = 0; y < g.height; ++y) {
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                std::copy_n(row, g.width, g.coverage.data() + static_cast<std::size_t>(y) * g.width);
            }
            out = std::move(g);
        }
    }
    FT_Done_Glyph(glyph);
    return out;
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
        scale_ = pixelSize_ / face_->unitsPerEm();
        ascent_ = face_->ascender() * scale_;
        descent_ = face_->descender() * scale_;
        lineHeight_ = face_->lineSpacing() * scale_;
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
    return face_->kerning(left, right) * scale_;
}

int GlyphAtlas::maxGlyphSide() const {
    return static_cast<int>(std::ceil(pixelSize_ * 4.0F)) + 64;
}

const GlyphCoverage& GlyphAtlas::bareGlyph(char32_t codepoint) {
    if (auto it = bare_.find(codepoint); it != bare_.end()) {
        return it->second;
    }
    GlyphCoverage bare;
    if (face_->isValid()) {
        bare.advance = face_->advance(codepoint) * scale_;
        if (!isBlank(codepoint)) {
            if (auto drawn = face_->rasterise(codepoint, pixelSize_, 0, maxGlyphSide())) {
                drawn->advance = bare.advance;
                bare = std::move(*drawn);
            }
            ++fillsRasterised_;
        }
    } else if (isBlank(codepoint)) {
        bare.advance = std::round(0.3F * pixelSize_);
    } else {
        // Placeholder: a hollow box standing on the baseline, about the size of a capital letter.
        bare.advance = std::round(0.65F * pixelSize_);
        bare.x0 = static_cast<int>(std::lround(0.05F * pixelSize_));
        bare.width = std::max(2, static_cast<int>(std::lround(0.55F * pixelSize_)));
        bare.height = std::max(2, static_cast<int>(std::lround(0.7F * pixelSize_)));
        bare.y0 = -bare.height;
        const int w = bare.width;
        const int h = bare.height;
        const int line = std::max(1, static_cast<int>(pixelSize_ / 20.0F));
        bare.coverage.assign(pixelCount(w, h), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool edge = x < line || y < line || x >= w - line || y >= h - line;
                bare.coverage[pixelIndex(x, y, w)] = edge ? 255 : 0;
            }
        }
    }
    return bare_.emplace(codepoint, std::move(bare)).first->second;
}

std::vector<std::uint8_t> GlyphAtlas::outlineCoverage(char32_t codepoint, const GlyphCoverage& bare, int pad) {
    const int pw = bare.width + 2 * pad;
    const int ph = bare.height + 2 * pad;
    std::vector<std::uint8_t> out(pixelCount(pw, ph), 0);
    if (face_->isValid()) {
        // The stroked glyph, placed in the padded box (it reaches at most `pad` pixels beyond the bare box).
        ++outlinesRasterised_;
        const auto stroked = face_->rasterise(codepoint, pixelSize_, pad, maxGlyphSide() + 2 * pad);
        if (!stroked) {
            return out;
        }
        const int dx = stroked->x0 - (bare.x0 - pad);
        const int dy = stroked->y0 - (bare.y0 - pad);
        for (int y = 0; y < stroked->height; ++y) {
            for (int x = 0; x < stroked->width; ++x) {
                const int tx = x + dx;
                const int ty = y + dy;
                if (tx >= 0 && ty >= 0 && tx < pw && ty < ph) {
                    out[pixelIndex(tx, ty, pw)] = stroked->coverage[pixelIndex(x, y, stroked->width)];
                }
            }
        }
        return out;
    }
    // Placeholder boxes: the box grown by the outline width.
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            const int bx = std::clamp(x - pad, 0, bare.width - 1);
            const int by = std::clamp(y - pad, 0, bare.height - 1);
            const bool near = std::abs(bx - (x - pad)) <= pad && std::abs(by - (y - pad)) <= pad;
            out[pixelIndex(x, y, pw)] = near && bare.coverage[pixelIndex(bx, by, bare.width)] > 0 ? 255 : 0;
        }
    }
    return out;
}

const Glyph& GlyphAtlas::glyph(char32_t codepoint, int outlineWidth) {
    const int pad = std::clamp(outlineWidth, 0, 255);
    const std::uint64_t key = (std::uint64_t{codepoint} << 8U) | static_cast<std::uint64_t>(pad);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    const GlyphCoverage& bare = bareGlyph(codepoint);
    Glyph g;
    g.advance = bare.advance;
    if (!bare.coverage.empty()) {
        const int w = bare.width;
        const int h = bare.height;
        const int pw = w + 2 * pad;
        const int ph = h + 2 * pad;
        std::vector<std::uint8_t> fill(pixelCount(pw, ph), 0);
        for (int y = 0; y < h; ++y) {
            std::copy_n(bare.coverage.data() + pixelIndex(0, y, w), w, fill.data() + pixelIndex(pad, y + pad, pw));
        }
        const Vec2 fillAt = allocate(pw, ph);
        blit(fill.data(), pw, ph, fillAt);
        g.fillRect = {fillAt, {static_cast<float>(pw), static_cast<float>(ph)}};
        if (pad > 0) {
            const std::vector<std::uint8_t> outline = outlineCoverage(codepoint, bare, pad);
            const Vec2 outlineAt = allocate(pw, ph);
            blit(outline.data(), pw, ph, outlineAt);
            g.outlineRect = {outlineAt, g.fillRect.size};
        }
        g.left = static_cast<float>(bare.x0 - pad);
        g.bottom = static_cast<float>(-(bare.y0 + h) - pad);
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
