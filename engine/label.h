#pragma once
// A TrueType text label with an optional outline, built of one sprite per letter so that letters can be
// scaled, anchored and animated one by one.

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

class GlyphAtlas;

enum class TextAlign : std::uint8_t { Left, Center, Right };

/// A line (or lines, split at '\n') of text in a TrueType font at a pixel size (the em size). Metrics come from
/// the real font file; a missing font logs one line and lays the text out with placeholder boxes.
///
/// Letters are child sprites in text order, one per character (UTF-8 code point; spaces and line breaks get an
/// empty letter so indices match the text). They are cut from a glyph atlas shared by every label of the same
/// font and size. The content size is the text's width by its line height (times the number of lines), grown by
/// the outline width on every side, or the fixed dimensions when given; letters sit on the baseline inside it.
/// Each letter is placed by its glyph box: changing a letter's anchor keeps it where it is on screen (at scale
/// 1), so a letter anchored at its bottom centre scales up from its foot.
///
/// The label's opacity and colour, unlike other nodes', reach its letters: the text colour is multiplied by the
/// label's colour and its alpha by the label's opacity, so a fade on the label fades the whole text.
class Label : public Node {
public:
    /// `dimensions` of 0 x 0 means the label is as large as its text.
    static Ref<Label> create(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions = {},
                             TextAlign align = TextAlign::Left);

    [[nodiscard]] std::string_view kind() const override { return "Label"; }
    [[nodiscard]] std::string fileName() const override { return fontFile_; }
    [[nodiscard]] std::string text() const override { return text_; }

    /// Replaces the text: the old letters are removed and new ones made.
    void setString(const std::string& text);
    [[nodiscard]] const std::string& string() const { return text_; }
    /// The fill colour of the letters (the outline keeps its own colour).
    void setTextColor(Rgba c);
    [[nodiscard]] Rgba textColor() const { return textColor_; }
    /// Outline of `width` design units around every letter, in `color`; 0 removes it. Existing letters keep
    /// their anchor, scale and actions.
    void enableOutline(Rgba color, int width);
    [[nodiscard]] int outlineWidth() const { return outlineWidth_; }
    [[nodiscard]] Rgba outlineColor() const { return outlineColor_; }
    /// True when the font file was missing or unreadable and letters are placeholder boxes.
    [[nodiscard]] bool usesPlaceholderFont() const;
    /// Number of letters (non-space glyphs count too; one per character of the text).
    [[nodiscard]] int letterCount() const;
    /// The sprite of letter i (0-based) or null. Its anchor and scale may be changed freely.
    [[nodiscard]] Sprite* letter(int index) const;

    void setOpacity(std::uint8_t o) override;
    void setColor(Rgb c) override;

    Label();  // use create(); public for makeRef
    ~Label() override;
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;
    Label(Label&&) = delete;
    Label& operator=(Label&&) = delete;

private:
    void makeLetters();
    /// Cuts every letter's glyph from the atlas and places it; letters keep their anchor, scale and rotation.
    void layoutLetters();
    void applyLetterColors();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0.0F;
    Size dimensions_;
    TextAlign align_ = TextAlign::Left;
    Rgba textColor_;
    Rgba outlineColor_{0, 0, 0, 0};
    int outlineWidth_ = 0;
    Ref<GlyphAtlas> atlas_;
    std::vector<char32_t> codepoints_;
    std::vector<Ref<Sprite>> letters_;  // also children; the references keep removed letters valid
};

}  // namespace engine
