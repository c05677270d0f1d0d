// Labels: metrics from a real TrueType file, per-letter sprites, letter anchors, outline, text changes and
// missing or damaged fonts.

#include "engine/label.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "draw_recorder.h"
#include "engine/assets.h"
#include "engine/font.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace {

namespace fs = std::filesystem;
using engine::Label;
using engine::Rect;
using engine::Rgba;
using engine::Vec2;

// DejaVu Sans (Debian package fonts-dejavu-core): 2048 units per em, hhea ascender 1901, descender -483, line
// gap 0; advance widths of 'l' and 'i' 569, 'H' 1540, 'W' 2025, space 651.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kSize = 64.0F;
constexpr float kUnit = kSize / 2048.0F;
// Ascender and descender span 1901 + 483 = 2384 units, which is 74.5 pixels. The line gap is 0 and
// adds nothing.
constexpr float kLineHeight = (1901.0F + 483.0F) * kUnit;

/// A temporary asset root holding a copy of DejaVu Sans as "Test.ttf", and a log catcher.
class LabelTest : public ::testing::Test {
protected:
    // The order matters: the font has to be in the directory before the asset root points there.
    // The process id in the directory name keeps test processes running side by side apart, while
    // tests of one process reuse the name, hence overwrite_existing.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kDejaVuSans)) << "install fonts-dejavu-core (tools/install-deps.sh)";
        dir_ = fs::temp_directory_path() / ("pomvilla_label_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::copy_file(kDejaVuSans, dir_ / "Test.ttf", fs::copy_options::overwrite_existing);
        engine::setAssetRoot(dir_.string());
        // The catcher captures this and writes into logLines_, so it must not outlive the fixture;
        // the sink it replaces is kept for TearDown to put back.
        previousSink_ = engine::setLogSink(
            [this](engine::LogPriority, std::string_view, std::string_view msg) { logLines_.emplace_back(msg); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink_);
        // The error_code overload of remove_all reports failure without throwing, so a directory
        // that can't be deleted does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Writes into the asset root, so a label finds the file by its bare name. Binary mode keeps
    // the font bytes as they are.
    void writeAsset(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    /// The quads a label draws, through a recording renderer.
    static std::vector<std::pair<const engine::Texture*, engine::Quad>> drawnQuads(Label& label) {
        enginetest::DrawRecorder recorder;
        // Visiting the label fills the queue, and the flush passes the quads on to the recorder,
        // so the recorder is read after the flush. The texture in each pair is a bare pointer:
        // keep the label alive while using it.
        engine::RenderQueue queue(&recorder);
        label.visit(queue, engine::Transform::identity());
        queue.flush();
        return recorder.quads();
    }

    fs::path dir_;
    engine::LogSink previousSink_;
    std::vector<std::string> logLines_;
};

/// Sum of alpha over the atlas region a quad samples.
long coverage(const engine::Texture& tex, const engine::Quad& q) {
    // Texture coordinates are fractions of the atlas size, so multiplying gives back the pixel
    // column, and rounding absorbs float error that truncation would turn into a lost column. With
    // a width of 512, u = 0.0625 gives column 32.
    const int x0 = static_cast<int>(std::lround(q.bl.u * static_cast<float>(tex.width())));
    const int x1 = static_cast<int>(std::lround(q.br.u * static_cast<float>(tex.width())));
    // The top edge has the smaller v, since atlas rows count downwards; that is why y runs from tl
    // to bl. Both ranges leave out their end, so an empty quad sums to 0.
    const int y0 = static_cast<int>(std::lround(q.tl.v * static_cast<float>(tex.height())));
    const int y1 = static_cast<int>(std::lround(q.bl.v * static_cast<float>(tex.height())));
    long sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += tex.alphaAt(x, y);
        }
    }
    return sum;
}

// Expected widths are sums of advance widths: "lil" is 1707 / 32 = 53.34 pixels and "H W" is 4216
// / 32 = 131.75. A space counts as a letter and has a child, and the empty text still has the
// height of one line.
TEST_F(LabelTest, ContentSizeAndLettersComeFromTheFontFile) {
    struct Case {
        std::string text;
        float width;
        int letters;
    };
    const std::vector<Case> cases = {
        {"lil", 3 * 569 * kUnit, 3},
        {"H W", (1540 + 651 + 2025) * kUnit, 3},
        {"", 0.0F, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = Label::create(c.text, "Test.ttf", kSize);
        EXPECT_NEAR(label->contentSize().width, c.width, 0.01F);
        EXPECT_NEAR(label->contentSize().height, kLineHeight, 0.01F);
        EXPECT_EQ(label->letterCount(), c.letters);
        EXPECT_EQ(static_cast<int>(label->children().size()), c.letters);
        EXPECT_FALSE(label->usesPlaceholderFont());
    }
    EXPECT_TRUE(logLines_.empty());

    // One letter per character, multi-byte characters included; a line break starts a second line.
    EXPECT_EQ(Label::create("Gr\xC3\xB6\xC3\x9F"
                            "e",
                            "Test.ttf", kSize)
                  ->letterCount(),
              5);
    // The break itself is no letter, so 2 + 1 characters plus it would give 4 only if counted; the
    // count of 4 here includes the place of the break.
    auto twoLines = Label::create("ll\nW", "Test.ttf", kSize);
    EXPECT_EQ(twoLines->letterCount(), 4);
    EXPECT_NEAR(twoLines->contentSize().height, 2 * kLineHeight, 0.01F);
    // The widest line sets the width: 'W' with 2025 units (63.28 pixels) beats "ll" with 1138
    // (35.56).
    EXPECT_NEAR(twoLines->contentSize().width, 2025 * kUnit, 0.01F);
}

// With a box of 300 by 200 the text of 53.34 pixels starts at 0, 123.33 or 246.66, depending on
// the alignment. The line of 74.5 pixels is centred in the height, which leaves (200 - 74.5) / 2 =
// 62.75 below it.
TEST_F(LabelTest, FixedDimensionsAlignTheLineAndCentreItVertically) {
    const float textWidth = 3 * 569 * kUnit;
    struct Case {
        engine::TextAlign align;
        float left;
    };
    for (const Case c : {Case{engine::TextAlign::Left, 0.0F}, Case{engine::TextAlign::Center, (300.0F - textWidth) / 2},
                         Case{engine::TextAlign::Right, 300.0F - textWidth}}) {
        auto label = Label::create("lil", "Test.ttf", kSize, {300.0F, 200.0F}, c.align);
        EXPECT_EQ(label->contentSize(), (engine::Size{300.0F, 200.0F}));
        // The first 'l' starts one side bearing after the line's left edge; compare with a free label.
        auto free = Label::create("lil", "Test.ttf", kSize);
        // The free label has no spare room, so its first letter's minX is the pure side bearing
        // and its minY the pure height above the line's bottom. Adding the expected offsets to
        // these avoids spelling out glyph measurements here.
        const float bearing = free->letter(0)->boundingBox().minX();
        EXPECT_NEAR(label->letter(0)->boundingBox().minX(), c.left + bearing, 1e-3F);
        const float freeBaselineOffset = free->letter(0)->boundingBox().minY();
        EXPECT_NEAR(label->letter(0)->boundingBox().minY(), (200.0F - kLineHeight) / 2 + freeBaselineOffset, 1e-3F);
    }
}

TEST_F(LabelTest, LettersSitOnTheBaselineInsideTheLabelInTextOrder) {
    auto label = Label::create("Hxl", "Test.ttf", kSize);
    // The descender puts the baseline at 483 / 32 = 15.09 pixels. The one-pixel tolerances below
    // leave room for glyph bitmaps that cover whole pixels.
    const float baseline = 483 * kUnit;  // above the bottom of the content box: the descender
    // Starts left of any expected letter, so the first comparison holds without a special case.
    float previousMidX = -1.0F;
    for (int i = 0; i < label->letterCount(); ++i) {
        SCOPED_TRACE(i);
        const Rect box = label->letter(i)->boundingBox();
        EXPECT_GT(box.midX(), previousMidX);
        previousMidX = box.midX();
        EXPECT_GE(box.minX(), -1.0F);
        EXPECT_LE(box.maxX(), label->contentSize().width + 1.0F);
        EXPECT_NEAR(box.minY(), baseline, 1.0F);  // H, x and l all stand on the baseline
        EXPECT_LE(box.maxY(), label->contentSize().height);
    }
    // An index outside the text gives a null pointer on both sides, so callers can probe for a
    // letter without checking the count first.
    EXPECT_EQ(label->letter(3), nullptr);
    EXPECT_EQ(label->letter(-1), nullptr);
}

// Moving the anchor has to shift the position by the matching part of the letter's size, or the
// picture would jump.
TEST_F(LabelTest, ChangingALetterAnchorKeepsItInPlaceAndScalesAboutTheNewAnchor) {
    const std::vector<Vec2> anchors = {{0.5F, 0.0F}, {0.0F, 0.0F}, {1.0F, 1.0F}, {0.25F, 0.75F}};
    for (const Vec2 a : anchors) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y);
        auto label = Label::create("Wi", "Test.ttf", kSize);
        engine::Sprite* w = label->letter(0);
        const Rect before = w->boundingBox();
        w->setScale(0.0F);  // the title screen hides letters first, then moves their anchor
        // The scale is 0 at this moment. A correction worked out from the scaled size would be 0
        // as well, and the letter would appear in the wrong place once its scale is back at 1.
        w->setAnchorPoint(a);
        w->setScale(1.0F);
        const Rect after = w->boundingBox();
        EXPECT_NEAR(after.minX(), before.minX(), 1e-3F);
        EXPECT_NEAR(after.minY(), before.minY(), 1e-3F);
        EXPECT_NEAR(after.maxX(), before.maxX(), 1e-3F);
        EXPECT_NEAR(after.maxY(), before.maxY(), 1e-3F);

        w->setScale(0.5F);
        const Rect half = w->boundingBox();
        // The point at fraction a of the box has to stay still while the letter shrinks. For the
        // anchor (0.5, 0) that is the middle of the bottom edge, so the letter shrinks towards its
        // foot.
        const Vec2 fixedBefore{before.minX() + a.x * before.size.width, before.minY() + a.y * before.size.height};
        const Vec2 fixedAfter{half.minX() + a.x * half.size.width, half.minY() + a.y * half.size.height};
        EXPECT_NEAR(fixedAfter.x, fixedBefore.x, 1e-3F);
        EXPECT_NEAR(fixedAfter.y, fixedBefore.y, 1e-3F);
        EXPECT_NEAR(half.size.height, before.size.height * 0.5F, 1e-3F);
    }
}

TEST_F(LabelTest, OutlineIsADilatedGlyphDrawnBeforeTheFillInItsOwnColour) {
    auto plain = Label::create("Ho", "Test.ttf", kSize);
    auto outlined = Label::create("Ho", "Test.ttf", kSize);
    const Rgba red{50, 0, 10, 255};
    const Rgba brown{130, 66, 20, 255};
    outlined->enableOutline(red, 3);
    outlined->setTextColor(brown);

    // An outline of 3 adds 3 on both sides, so 6 to width and height. The label grows by 6 in all,
    // not by 6 per letter, although each letter sprite grows by 6 too.
    EXPECT_NEAR(outlined->contentSize().width, plain->contentSize().width + 6.0F, 1e-3F);
    EXPECT_NEAR(outlined->contentSize().height, plain->contentSize().height + 6.0F, 1e-3F);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(outlined->letter(i)->contentSize().width, plain->letter(i)->contentSize().width + 6.0F, 1e-3F);
    }

    const auto plainQuads = drawnQuads(*plain);
    const auto quads = drawnQuads(*outlined);
    ASSERT_EQ(plainQuads.size(), 2U);
    ASSERT_EQ(quads.size(), 4U);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The quads come letter by letter, outline before fill: indices 0 and 1 belong to 'H', 2
        // and 3 to 'o'. Drawn the other way round, the outline would cover the fill.
        const auto& [outlineTex, outline] = quads[2 * i];
        const auto& [fillTex, fill] = quads[2 * i + 1];
        EXPECT_EQ(outline.bl.color, red);
        EXPECT_EQ(fill.bl.color, brown);
        // Same place on screen, the outline's picture is the fill grown outwards.
        EXPECT_FLOAT_EQ(outline.bl.x, fill.bl.x);
        EXPECT_FLOAT_EQ(outline.tr.y, fill.tr.y);
        const long fillCoverage = coverage(*fillTex, fill);
        EXPECT_GT(fillCoverage, 0);
        // The dilated shape contains the glyph as well as its rim, so its alpha sum must be
        // clearly larger, here by more than half. The fill must still sum to what the plain label
        // draws: adding an outline leaves the glyph's own pixels alone.
        EXPECT_GT(coverage(*outlineTex, outline), fillCoverage * 3 / 2);
        EXPECT_EQ(coverage(*fillTex, fill), coverage(*plainQuads[i].first, plainQuads[i].second));
    }

    // The label's opacity reaches fill and outline (a fade on the label fades its text).
    outlined->setOpacity(128);
    const auto faded = drawnQuads(*outlined);
    EXPECT_EQ(faded[0].second.bl.color.a, 128);
    // Opacity scales alpha alone, 255 * 128 / 255 = 128; the red, green and blue of the vertex
    // stay as they were set.
    EXPECT_EQ(faded[1].second.bl.color, (Rgba{130, 66, 20, 128}));
}

TEST_F(LabelTest, OutlineKeepsLetterAnimationState) {
    auto label = Label::create("Pom", "Test.ttf", kSize);
    engine::Sprite* o = label->letter(1);
    o->setAnchorPoint({0.5F, 0.0F});
    o->setScale(0.0F);
    // A letter at scale 0 has an empty box, so it is shown for the measurement and hidden again
    // before the outline is switched on.
    const Rect plainBox = [&] {
        o->setScale(1.0F);
        const Rect r = o->boundingBox();
        o->setScale(0.0F);
        return r;
    }();
    label->enableOutline({0, 0, 0, 255}, 2);
    // The outline must reuse the sprite. Actions and callers may hold a pointer to a letter, and a
    // fresh sprite would lose its scale and anchor in the middle of an animation.
    EXPECT_EQ(label->letter(1), o);
    EXPECT_EQ(o->scaleX(), 0.0F);
    EXPECT_EQ(o->anchorPoint(), (Vec2{0.5F, 0.0F}));
    o->setScale(1.0F);
    // Grown by the outline on every side, shifted by the padding at the label's left edge.
    EXPECT_NEAR(o->boundingBox().size.width, plainBox.size.width + 4.0F, 1e-3F);
    // The bottom edge stays put because two shifts cancel: the letter grows 2 downwards and the
    // label's padding lifts it by 2.
    EXPECT_NEAR(o->boundingBox().minY(), plainBox.minY(), 1e-3F);
}

TEST_F(LabelTest, AGrowingAtlasKeepsTheLettersCutEarlier) {
    auto first = Label::create("A", "Test.ttf", 120.0F);
    first->enableOutline({0, 0, 0, 255}, 3);
    const auto before = drawnQuads(*first);
    ASSERT_EQ(before.size(), 2U);
    // A reference, not a copy: it shows the atlas as it is after growing, which is why the height
    // and the coverages are taken down now.
    const engine::Texture& atlas = *before[0].first;
    const int heightBefore = atlas.height();
    const long outlineBefore = coverage(atlas, before[0].second);
    const long fillBefore = coverage(atlas, before[1].second);

    // Same font and size: the same atlas, which must grow to take the whole alphabet.
    auto many = Label::create("BCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "Test.ttf", 120.0F);
    many->enableOutline({0, 0, 0, 255}, 3);
    // The quads are fetched anew because a taller atlas changes the v fractions of letters already
    // cut. The old quads would point at the wrong rows; the new ones must lead to the same pixels.
    const auto after = drawnQuads(*first);
    ASSERT_EQ(after[0].first, &atlas);
    EXPECT_GT(atlas.height(), heightBefore);
    EXPECT_EQ(coverage(atlas, after[0].second), outlineBefore);
    EXPECT_EQ(coverage(atlas, after[1].second), fillBefore);
    EXPECT_GT(fillBefore, 0);
}

TEST_F(LabelTest, SetStringRebuildsLettersAndALeftAnchoredLabelKeepsItsLeftEdge) {
    auto label = Label::create("10 + 20 =", "Test.ttf", kSize);
    // With anchor x = 0 the left edge is the position itself, so new text grows to the right from
    // 217; anchor y = 0.5 keeps the middle at 435.
    label->setAnchorPoint({0.0F, 0.5F});
    label->setPosition(217.0F, 435.0F);
    const float widthBefore = label->contentSize().width;
    engine::Sprite* firstBefore = label->letter(0);
    EXPECT_EQ(label->letterCount(), 9);
    EXPECT_NEAR(label->boundingBox().minX(), 217.0F, 1e-3F);

    label->setString("10 + 20 = 3");
    EXPECT_EQ(label->letterCount(), 11);
    EXPECT_EQ(label->children().size(), 11U);
    EXPECT_EQ(label->string(), "10 + 20 = 3");
    EXPECT_GT(label->contentSize().width, widthBefore);
    EXPECT_NE(label->letter(0), firstBefore);
    EXPECT_NEAR(label->boundingBox().minX(), 217.0F, 1e-3F);
    EXPECT_NEAR(label->boundingBox().midY(), 435.0F, 1e-3F);

    label->setString("");
    EXPECT_EQ(label->letterCount(), 0);
    EXPECT_TRUE(label->children().empty());
}

// Three kinds of failure take the same path: no file, a file cut off after 4000 bytes, and bytes
// that are no font at all.
TEST_F(LabelTest, MissingOrDamagedFontLogsOnceAndLaysOutPlaceholderBoxes) {
    std::vector<char> truncated;
    {
        std::ifstream in(kDejaVuSans, std::ios::binary);
        truncated.resize(4000);
        in.read(truncated.data(), static_cast<std::streamsize>(truncated.size()));
    }
    writeAsset("Cut.ttf", truncated);
    writeAsset("Junk.ttf", std::vector<char>(300, 'x'));

    for (const std::string name : {"Missing.ttf", "Cut.ttf", "Junk.ttf"}) {
        SCOPED_TRACE(name);
        logLines_.clear();
        auto big = Label::create("abc", name, 40.0F);
        // Three labels in two sizes, a text change and an outline all use the same broken font,
        // yet one log line is allowed: the report goes by font, not by label, size or rebuild.
        auto again = Label::create("abcd", name, 40.0F);
        auto small = Label::create("a", name, 20.0F);
        big->setString("abc d");
        big->enableOutline({0, 0, 0, 255}, 2);

        ASSERT_EQ(logLines_.size(), 1U);
        EXPECT_NE(logLines_[0].find(name), std::string::npos) << logLines_[0];
        EXPECT_TRUE(big->usesPlaceholderFont());
        EXPECT_EQ(big->letterCount(), 5);
        EXPECT_GT(again->contentSize().width, Label::create("abc", name, 40.0F)->contentSize().width);
        // The placeholder's line height follows the requested font size, so a layout keeps roughly
        // its shape without the font.
        EXPECT_NEAR(again->contentSize().height, 40.0F, 1.0F);
        EXPECT_GT(small->contentSize().width, 5.0F);
        // Visible boxes: every non-space letter draws (outline and fill for the outlined label).
        EXPECT_EQ(drawnQuads(*again).size(), 4U);
        // "abc d" has four visible letters, each with an outline and a fill: 4 * 2 = 8 quads.
        EXPECT_EQ(drawnQuads(*big).size(), 8U);
    }
}

TEST_F(LabelTest, AnOutlinedLabelRasterisesEachLetterOnceAndEachOutlineOnce) {
    // Holding the atlas gives access to its counters, and the labels below share it because font
    // name and size match.
    auto atlas = engine::GlyphAtlas::get("Test.ttf", 51.0F);  // a size no other test uses: a fresh atlas
    auto label = Label::create("Hello", "Test.ttf", 51.0F);
    label->enableOutline({0, 0, 0, 255}, 3);
    label->setString("Hello Hello");
    EXPECT_EQ(atlas->fillsRasterised(), 4);  // H, e, l, o; the space has nothing to draw
    EXPECT_EQ(atlas->outlinesRasterised(), 4);
    // A new outline width needs new outline pictures, 4 + 4 = 8, while the fills do not depend on
    // the width and stay at 4.
    label->enableOutline({0, 0, 0, 255}, 2);
    EXPECT_EQ(atlas->fillsRasterised(), 4);
    EXPECT_EQ(atlas->outlinesRasterised(), 8);
}

TEST_F(LabelTest, PairKerningFromTheFontMovesNeighbouringLetters) {
    // DejaVu Sans kerns "AV" and "To" closer; "ll" is not kerned.
    for (const auto& [pair, kerned] :
         std::vector<std::pair<std::string, bool>>{{"AV", true}, {"To", true}, {"ll", false}}) {
        SCOPED_TRACE(pair);
        // Two single-letter labels have no neighbour to kern with, so their widths add up to the
        // unkerned width of the pair.
        const float apart = Label::create(pair.substr(0, 1), "Test.ttf", kSize)->contentSize().width +
                            Label::create(pair.substr(1, 1), "Test.ttf", kSize)->contentSize().width;
        const float together = Label::create(pair, "Test.ttf", kSize)->contentSize().width;
        if (kerned) {
            // The margin of one pixel makes sure that real kerning is seen and not a rounding
            // difference.
            EXPECT_LT(together, apart - 1.0F);
        } else {
            EXPECT_FLOAT_EQ(together, apart);
        }
    }
}

/// One way a font file is damaged: bytes patched at an offset found in the file's own tables.
struct FontDamage {
    // Also becomes the file name, so each damaged font is loaded under its own name and can't be
    // answered from one loaded earlier.
    std::string name;
    // Edits the bytes in place; the caller hands it a fresh copy of the good file.
    std::function<void(std::vector<char>&)> apply;
};

// Font files store numbers with the high byte first: 00 01 02 0C reads as 66060. The cast to
// unsigned char matters where char is signed, since a byte such as 0xE3 would otherwise spread
// ones over the higher bits. The caller makes sure four bytes are there.
std::uint32_t beU32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8U) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

/// The offset of a table in the file, found through its table directory.
std::size_t tableOffset(const std::vector<char>& b, const std::string& tag) {
    const std::size_t count = (static_cast<unsigned char>(b[4]) << 8U) | static_cast<unsigned char>(b[5]);
    for (std::size_t i = 0; i < count; ++i) {
        // The directory starts after a 12-byte header that holds the table count at bytes 4 and 5.
        // Records take 16 bytes: tag, checksum, offset and length, 4 bytes each. The third record
        // is thus at 12 + 32 = 44 and its offset field at 52.
        const std::size_t rec = 12 + 16 * i;
        if (std::string(b.begin() + static_cast<long>(rec), b.begin() + static_cast<long>(rec + 4)) == tag) {
            return beU32(b, rec + 8);
        }
    }
    // An unknown tag gives 0, the start of the file, so callers should ask for tables the font
    // has.
    return 0;
}

TEST_F(LabelTest, DamagedFontTablesNeverCrashAndLogAtMostOneLine) {
    std::vector<char> good;
    {
        std::ifstream in(kDejaVuSans, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::vector<FontDamage> damages = {
        {"CharacterMapOffsetBitFlipped",
         [](std::vector<char>& b) {
             const std::size_t cmap = tableOffset(b, "cmap");
             // The cmap header takes 4 bytes and the platform and encoding ids another 4, so + 2
             // reaches the third byte of the offset. Flipping 0x40 there moves the offset by
             // 0x4000 = 16384 bytes.
             b[cmap + 4 + 4 + 2] = static_cast<char>(b[cmap + 4 + 4 + 2] ^ 0x40);  // first subtable's offset
         }},
        {"UnitsPerEmZero",
         [](std::vector<char>& b) {
             // The em size is the 16-bit field at byte 18 of head. Scaling divides by it, so zero
             // tests that no infinite or undefined size reaches the layout.
             const std::size_t head = tableOffset(b, "head");
             b[head + 18] = 0;
             b[head + 19] = 0;
         }},
        {"GlyphDataOverwritten",
         [](std::vector<char>& b) {
             const std::size_t glyf = tableOffset(b, "glyf");
             // A glyph record begins with its contour count, which now reads 0x7F7F = 32639, far
             // more than the data can back.
             std::fill(b.begin() + static_cast<long>(glyf), b.begin() + static_cast<long>(glyf + 60000), '\x7f');
         }},
        {"GlyphLocationsScrambled",
         [](std::vector<char>& b) {
             const std::size_t loca = tableOffset(b, "loca");
             for (std::size_t i = 0; i < 2000; ++i) {
                 // The bytes run 0, 37, 74 and so on up to 222, then wrap to 3, so glyph offsets
                 // jump up and down instead of rising. A glyph's length is the difference of two
                 // neighbours and can come out negative.
                 b[loca + i] = static_cast<char>((i * 37U) & 0xFFU);
             }
         }},
        {"TableDirectoryLengthsHuge",
         [](std::vector<char>& b) {
             for (std::size_t i = 0; i < 4; ++i) {
                 // Byte 12 of the first record is its length field, which becomes 0xFFFFFFFF;
                 // adding it to an offset can overflow 32 bits.
                 b[12 + 12 + i] = '\xff';
             }
         }},
    };
    for (const FontDamage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<char> bytes = good;
        d.apply(bytes);
        const std::string file = d.name + ".ttf";
        writeAsset(file, bytes);
        logLines_.clear();
        // The text holds digits, signs, spaces and the kerned pair "AV", so character lookup,
        // outlines, metrics and kerning all meet the damaged tables.
        auto label = Label::create("Pomvilla AV 10 + 20 = ?", file, 40.0F);
        label->enableOutline({0, 0, 0, 255}, 3);
        // At most one line, not exactly one: some damage may still leave a font that loads. The
        // letter count must be 23 either way, as it comes from the text.
        EXPECT_LE(logLines_.size(), 1U);
        EXPECT_EQ(label->letterCount(), 23);
        const Rect box = label->boundingBox();
        EXPECT_LT(box.size.width, 40.0F * 23 * 4);  // no letter lays out wider than a few ems
        EXPECT_LT(box.size.height, 40.0F * 8);
        // Fill and outline make two quads per letter at most; a glyph that can't be read may draw
        // nothing.
        EXPECT_LE(drawnQuads(*label).size(), 2U * 23U);
    }
}

}  // namespace
