#pragma once
// A TrueType text label with an optional outline, built of one sprite per letter so that letters can be
// scaled, anchored and animated one by one.

#include <string>

#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

enum class TextAlign : std::uint8_t { Left, Center, Right };

/// A line of text in a TrueType font at a pixel size. Metrics come from the real font file; a missing font logs
/// one line and lays the text out with placeholder boxes. Letters are child sprites in text order.
class Label : public Node {
public:
    /// `dimensions` of 0 x 0 means the label is as large as its text.
    static Ref<Label> create(const std::string& text, const std::string& fontFile, float fontSize,
                             Size dimensions = {}, TextAlign align = TextAlign::Left);

    [[nodiscard]] std::string_view kind() const override { return "Label"; }
    [[nodiscard]] std::string fileName() const override { return fontFile_; }
    [[nodiscard]] std::string text() const override { return text_; }

    void setString(const std::string& text);
    [[nodiscard]] const std::string& string() const { return text_; }
    void setTextColor(Rgba c);
    /// Outline of `width` design units around every letter, in `color`.
    void enableOutline(Rgba color, int width);
    /// Number of letters (non-space glyphs count too; one per character of the text).
    [[nodiscard]] int letterCount() const;
    /// The sprite of letter i (0-based) or null. Its anchor and scale may be changed freely.
    [[nodiscard]] Sprite* letter(int index) const;

    void visit(RenderQueue& queue, const Transform& parentToWorld) override;

public:
    Label() = default;  // use create(); public for makeRef

protected:

private:
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0.0F;
    Size dimensions_;
    TextAlign align_ = TextAlign::Left;
    Rgba textColor_;
    Rgba outlineColor_{0, 0, 0, 0};
    int outlineWidth_ = 0;
};

}  // namespace engine
