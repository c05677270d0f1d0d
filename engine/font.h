#pragma once
// TrueType fonts read from the asset root, rasterised into one shared glyph atlas per font file and pixel size.
// Label letters are cut from these atlases.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/types.h"

namespace engine {

class FontFace;

/// One rasterised glyph. Rects are atlas pixels (origin top left); the box is in pixels (one pixel is one design
/// unit), y up, relative to the pen on the baseline, and includes the outline padding on every side.
struct Glyph {
    Rect fillRect;        // the glyph's coverage (white, coverage in alpha)
    Rect outlineRect;     // the coverage dilated by the outline width, same size; zero size without an outline
    float left = 0.0F;    // box left edge relative to the pen
    float bottom = 0.0F;  // box bottom edge relative to the baseline
    float width = 0.0F;
    float height = 0.0F;
    float advance = 0.0F;  // pen movement to the next letter
};

/// A glyph's coverage before it goes into an atlas: one byte per pixel, rows top to bottom, and its box relative
/// to the pen on the baseline, y down ((x0, y0) is the top-left corner); empty for blanks.
struct GlyphCoverage {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
    float advance = 0.0F;  // pixels
};

/// A font file at one pixel size (the em size) and the atlas its glyphs are drawn into. Shared by every label of
/// that font and size while one is alive. A missing or unreadable font logs one line naming the file when it is
/// first needed and lays text out with visible placeholder boxes of plausible size.
class GlyphAtlas : public RefCounted {
public:
    static Ref<GlyphAtlas> get(const std::string& fontFile, float pixelSize);

    /// The glyph of `codepoint` with an outline of `outlineWidth` pixels (0 for none), rasterised on first use.
    /// The atlas may grow; earlier rects stay valid (rows are only added at the bottom).
    const Glyph& glyph(char32_t codepoint, int outlineWidth);
    /// Extra pen movement between two neighbouring letters (usually 0 or negative).
    [[nodiscard]] float kerning(char32_t left, char32_t right) const;

    /// Baseline to the top of the tallest letters (positive) and to the bottom of the descenders (negative).
    [[nodiscard]] float ascent() const { return ascent_; }
    [[nodiscard]] float descent() const { return descent_; }
    /// Distance between two baselines: ascent - descent + line gap.
    [[nodiscard]] float lineHeight() const { return lineHeight_; }
    [[nodiscard]] const Ref<Texture>& texture() const { return texture_; }
    /// True when the font file was missing or unreadable.
    [[nodiscard]] bool isPlaceholder() const;
    /// How many glyph fills and stroked outlines were rasterised so far: each letter's fill once, whatever
    /// outline widths it is later cut with, and each outline once per width.
    [[nodiscard]] int fillsRasterised() const { return fillsRasterised_; }
    [[nodiscard]] int outlinesRasterised() const { return outlinesRasterised_; }

    GlyphAtlas(Ref<FontFace> face, std::string key, float pixelSize);
    ~GlyphAtlas() override;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    GlyphAtlas(GlyphAtlas&&) = delete;
    GlyphAtlas& operator=(GlyphAtlas&&) = delete;

private:
    /// Reserves a w x h area (plus a one-pixel gutter) and returns its top-left corner.
    Vec2 allocate(int w, int h);
    void blit(const std::uint8_t* coverage, int w, int h, Vec2 at);
    /// The letter as drawn without outline, rasterised on first use and kept.
    const GlyphCoverage& bareGlyph(char32_t codepoint);
    /// The outline of a letter, `pad` pixels wide, in the letter's padded box.
    std::vector<std::uint8_t> outlineCoverage(char32_t codepoint, const GlyphCoverage& bare, int pad);
    /// Bitmaps larger than this many pixels a side come only from damaged glyphs and are not drawn.
    [[nodiscard]] int maxGlyphSide() const;

    Ref<FontFace> face_;
    std::string key_;  // font file and size; the entry in the atlas registry
    float pixelSize_;
    float scale_ = 1.0F;  // font units to pixels
    float ascent_ = 0.0F;
    float descent_ = 0.0F;
    float lineHeight_ = 0.0F;
    Ref<Texture> texture_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int rowHeight_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<char32_t, GlyphCoverage> bare_;
    int fillsRasterised_ = 0;
    int outlinesRasterised_ = 0;
};

}  // namespace engine
