// Labels: text laid out on the baseline as one sprite per letter, cut from a shared glyph atlas.

#include "engine/label.h"

#include <algorithm>

#include "engine/font.h"
#include "engine/renderer.h"

namespace engine {

namespace {

/// A label letter: a sprite cut from the glyph atlas that draws its own outline (the dilated glyph, in the
/// outline colour) just before its fill, so the outline moves, scales and fades with the letter.
class LetterSprite final : public Sprite {
public:
    // The rectangle is in atlas pixels, which draw() divides by the texture size. A width of 0
    // means no outline.
    void setOutline(const Rect& outlineRect, Rgba color) {
        outlineRect_ = outlineRect;
        outlineColor_ = color;
    }

    /// Keeps the letter's box where it is (as drawn at scale 1): the position follows the anchor.
    void setAnchorPoint(Vec2 a) override {
        // The old anchor has to be read before the base class replaces it. For a 20 x 30 letter
        // going from (0.5, 0.5) to (0, 0), the position moves by (-10, -15), so the box stays put.
        const Vec2 old = anchorPoint();
        const Size s = contentSize();
        Sprite::setAnchorPoint(a);
        setPosition(position() + Vec2{(a.x - old.x) * s.width, (a.y - old.y) * s.height});
    }

    void draw(RenderQueue& queue, const Transform& toWorld) override {
        const Size s = contentSize();
        if (s.width <= 0.0F || s.height <= 0.0F || !texture()) {
            return;  // spaces and line breaks
        }
        if (outlineRect_.size.width > 0.0F) {
            const Size tex = texture()->size();
            // Pixels become texture fractions: an x of 64 in a texture 256 wide gives 0.25.
            const Rect uv{{outlineRect_.minX() / tex.width, outlineRect_.minY() / tex.height},
                          {outlineRect_.size.width / tex.width, outlineRect_.size.height / tex.height}};
            Rgba c = outlineColor_;
            // The outline fades with the letter: alpha 200 at opacity 128 gives 100.
            c.a = static_cast<std::uint8_t>(c.a * opacity() / 255);
            // Queued before the fill and with the same size `s`, so both quads cover one box and
            // the fill comes second.
            queue.drawQuad(texture().get(), blendFunc(), makeQuad(toWorld, s, uv, c));
        }
        Sprite::draw(queue, toWorld);
    }

private:
    Rect outlineRect_;
    Rgba outlineColor_;
};

/// Code points of UTF-8 text; a malformed byte becomes U+FFFD so every byte sequence yields letters.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());  // NOLINT: byte view of the string
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80U) {
            cp = c;
        } else if ((c & 0xE0U) == 0xC0U) {
            extra = 1;
            cp = c & 0x1FU;
        } else if ((c & 0xF0U) == 0xE0U) {
            extra = 2;
            cp = c & 0x0FU;
        } else if ((c & 0xF8U) == 0xF0U) {
            extra = 3;
            cp = c & 0x07U;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, can't start a character.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text; if not, the loop below doesn't run
        // and nothing is read past the end.
        bool ok = i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0U) != 0x80U) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xC0 |
                // 0x29 = 0xE9.
                cp = (cp << 6U) | (cc & 0x3FU);
            }
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so C3 41 gives U+FFFD and then 'A' instead of losing
            // the letter.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Multiplies two channels as fractions of 255, rounding down: 255 leaves the other value
// unchanged, and 128 with 128 gives 64. The product is computed as int, so it doesn't overflow.
std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a * b / 255);
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Ref<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                         TextAlign align) {
    auto label = makeRef<Label>();
    label->fontFile_ = fontFile;
    label->fontSize_ = std::max(fontSize, 1.0F);
    label->dimensions_ = dimensions;
    label->align_ = align;
    // The atlas must be set before makeLetters(), whose layout asks it for glyphs and line
    // metrics. It is looked up with the size already raised to at least 1.
    label->atlas_ = GlyphAtlas::get(fontFile, label->fontSize_);
    label->text_ = text;
    label->makeLetters();
    return label;
}

// A different text replaces all the letters, so pointers obtained from letter() before the call no
// longer refer to letters of this label.
void Label::setString(const std::string& text) {
    if (text == text_) {
        return;  // letters keep their animations
    }
    text_ = text;
    makeLetters();
}

void Label::setTextColor(Rgba c) {
    textColor_ = c;
    applyLetterColors();
}

// Lays out again even if only the colour changed, because layoutLetters() is what hands the
// outline to the letters. This also resets any position a letter was given from outside.
void Label::enableOutline(Rgba color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::clamp(width, 0, 255);
    layoutLetters();
}

bool Label::usesPlaceholderFont() const {
    return atlas_->isPlaceholder();
}

// Counts code points, so spaces and line breaks are included.
int Label::letterCount() const {
    return static_cast<int>(letters_.size());
}

// The index is the code point's place in the text. The label keeps its own reference; the caller
// gets a plain pointer.
Sprite* Label::letter(int index) const {
    if (index < 0 || index >= letterCount()) {
        return nullptr;
    }
    return letters_[static_cast<std::size_t>(index)].get();
}

// Letters carry their own opacity and colour, so a change on the label has to be passed on to
// them; setColor() does the same.
void Label::setOpacity(std::uint8_t o) {
    Node::setOpacity(o);
    applyLetterColors();
}

void Label::setColor(Rgb c) {
    Node::setColor(c);
    applyLetterColors();
}

void Label::makeLetters() {
    for (const Ref<Sprite>& l : letters_) {
        // A letter may have been moved to another parent, and then it is only dropped from the
        // list.
        if (l->parent() == this) {
            removeChild(l.get());
        }
    }
    letters_.clear();
    codepoints_ = decodeUtf8(text_);
    letters_.reserve(codepoints_.size());
    // Line breaks get a sprite too, which keeps letters_ and codepoints_ matched index by index,
    // as layoutLetters() needs.
    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        Ref<Sprite> letter = makeRef<LetterSprite>();
        addChild(letter, 0);
        letters_.push_back(letter);
    }
    layoutLetters();
    applyLetterColors();
}

// Works in two passes: the first measures the lines, which fixes the content size, and the second
// places each letter from that size and its line's width. Lines break only at '\n', so text wider
// than fixed dimensions runs over.
void Label::layoutLetters() {
    struct Line {
        std::size_t begin;
        std::size_t end;  // index of the '\n' or the end of the text
        float width;
    };
    const int pad = outlineWidth_;
    const auto padF = static_cast<float>(pad);
    std::vector<Line> lines;
    {
        Line line{0, 0, 0.0F};
        // The end of the text closes a line just as '\n' does, so empty text still has one line
        // and "a\n" has two.
        for (std::size_t i = 0; i <= codepoints_.size(); ++i) {
            if (i == codepoints_.size() || codepoints_[i] == U'\n') {
                line.end = i;
                lines.push_back(line);
                line = Line{i + 1, i + 1, 0.0F};
                continue;
            }
            line.width += atlas_->glyph(codepoints_[i], pad).advance;
            // Kerning applies only between neighbours on the same line; the second pass uses the
            // same rule, so the pen advances by exactly the measured width.
            if (i + 1 < codepoints_.size() && codepoints_[i + 1] != U'\n') {
                line.width += atlas_->kerning(codepoints_[i], codepoints_[i + 1]);
            }
        }
    }
    float textWidth = 0.0F;
    for (const Line& l : lines) {
        textWidth = std::max(textWidth, l.width);
    }
    const float lineHeight = atlas_->lineHeight();
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    // A dimension of 0 or less means fitting the text: a width of 100 with an outline of 2 gives
    // 104.
    const Size content{dimensions_.width > 0.0F ? dimensions_.width : textWidth + 2.0F * padF,
                       dimensions_.height > 0.0F ? dimensions_.height : textHeight + 2.0F * padF};
    setContentSize(content);

    // Text block top: just inside the outline padding, or centred in fixed dimensions.
    const float blockTop = dimensions_.height > 0.0F ? (content.height + textHeight) * 0.5F : content.height - padF;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        // y grows upwards. With a block top of 42, line height 20 and ascent 15, the baselines are
        // at 27 and 7.
        const float baseline = blockTop - static_cast<float>(k) * lineHeight - atlas_->ascent();
        float pen = padF;
        if (align_ == TextAlign::Center) {
            // A line of 80 in a width of 200 starts at 60; one that is too wide starts below 0 and
            // sticks out equally on both sides.
            pen = (content.width - line.width) * 0.5F;
        } else if (align_ == TextAlign::Right) {
            pen = content.width - padF - line.width;
        }
        // `line.end` is included so that the line break's sprite is placed as well; the second
        // test stops the last line, whose end is the text size.
        for (std::size_t i = line.begin; i <= line.end && i < codepoints_.size(); ++i) {
            auto* letter = static_cast<LetterSprite*>(letters_[i].get());  // NOLINT: letters are LetterSprites
            Glyph g;
            if (codepoints_[i] != U'\n') {
                g = atlas_->glyph(codepoints_[i], pad);
            }
            letter->setTexture(atlas_->texture(), g.fillRect);
            letter->setContentSize({g.width, g.height});
            letter->setOutline(g.outlineRect, outlineColor_);
            const Vec2 boxOrigin{pen + g.left, baseline + g.bottom};
            // The letter's current anchor is honoured, so a new layout puts its box in the right
            // place even after setAnchorPoint().
            const Vec2 a = letter->anchorPoint();
            letter->setPosition(boxOrigin + Vec2{a.x * g.width, a.y * g.height});
            pen += g.advance;
            if (i + 1 < line.end) {
                pen += atlas_->kerning(codepoints_[i], codepoints_[i + 1]);
            }
        }
    }
}

// The label's colour tints the fill but not the outline. The alpha reaches both, since
// LetterSprite scales its outline by the letter's opacity. Values set directly on a letter are
// overwritten.
void Label::applyLetterColors() {
    const Rgb tint = color();
    const Rgb fill{mul8(textColor_.r, tint.r), mul8(textColor_.g, tint.g), mul8(textColor_.b, tint.b)};
    const std::uint8_t alpha = mul8(textColor_.a, opacity());
    for (const Ref<Sprite>& l : letters_) {
        l->setColor(fill);
        l->setOpacity(alpha);
    }
}

}  // namespace engine
