// Every file the game can ask for exists in the pack and decodes with a real decoder.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "asset_names.h"
#include "mp3_decoder.h"
#include "picture_file.h"

namespace content {
namespace {

// GoogleTest accepts only letters, digits and underscores in a parameter's test name, so
// Level_BG_1.jpg becomes Level_BG_1_jpg. Names must also be unique within a suite: two files that
// differ only in punctuation would clash.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return name;
}

// A file that cannot be opened yields an empty vector, not an error, so callers check for
// emptiness first.
std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PictureDecodes : public testing::TestWithParam<std::string> {};

TEST_P(PictureDecodes, ExistsAndDecodes) {
    const Picture picture = loadPicture(assetPath(GetParam()));
    ASSERT_TRUE(picture.ok()) << GetParam() << ": " << picture.error;
    EXPECT_GT(picture.width, 0);
    EXPECT_GT(picture.height, 0);
}

// One test is registered per listed name, so a picture added to allAssetNames is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Catalogue, PictureDecodes, testing::ValuesIn(allAssetNames().pictures), testName);

// `names` is a local copy, so the effects and music can be appended to its voices in place.
std::vector<std::string> allSounds() {
    AssetNames names = allAssetNames();
    names.voices.insert(names.voices.end(), names.sounds.begin(), names.sounds.end());
    return names.voices;
}

class SoundDecodes : public testing::TestWithParam<std::string> {};

TEST_P(SoundDecodes, ExistsAndDecodes) {
    const DecodedAudio audio = decodeMp3(assetPath(GetParam()));
    ASSERT_TRUE(audio.ok()) << GetParam() << ": " << audio.error;
    EXPECT_EQ(audio.rate, 44100);
    // At 44100 Hz this asks for more than 1323 mono samples, which catches files that decode to
    // almost nothing.
    EXPECT_GT(audio.seconds(), 0.03);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SoundDecodes, testing::ValuesIn(allSounds()), testName);

// Each font must load and carry the glyphs its screen sets.
struct FontCase {
    std::string name;
    // Checked one byte at a time as a character code, so keep it to ASCII; a multi-byte character
    // would be looked up as several wrong codes.
    std::string mustHave;
};

/// Names the case in test output.
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.name;
}

class FontLoads : public testing::TestWithParam<FontCase> {};

// Cuts at the first dot, so SplashFont.ttf is reported as SplashFont, which is already a valid
// test name.
std::string fontTestName(const testing::TestParamInfo<FontCase>& font) {
    return font.param.name.substr(0, font.param.name.find('.'));
}

TEST_P(FontLoads, LoadsWithTheGlyphsItSets) {
    // `bytes` must outlive `font`: stb_truetype keeps a pointer into this buffer instead of
    // copying it.
    const std::vector<char> bytes = readFile(assetPath(GetParam().name));
    ASSERT_FALSE(bytes.empty()) << GetParam().name << " missing";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Gives the offset of the first font in the file, or -1 when the data is not a font it
    // recognises.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    ASSERT_GE(offset, 0);
    stbtt_fontinfo font{};
    ASSERT_NE(stbtt_InitFont(&font, data, offset), 0) << GetParam().name;
    for (const char c : GetParam().mustHave) {
        // Glyph index 0 means that the font has no glyph for the character. The space in
        // NumberFont's list must therefore be mapped too.
        EXPECT_NE(stbtt_FindGlyphIndex(&font, static_cast<unsigned char>(c)), 0)
            << GetParam().name << " lacks '" << c << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FontLoads,
                         testing::Values(FontCase{"SplashFont.ttf",
                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!"},
                                         FontCase{"NumberFont.ttf", "0123456789+= "}),
                         fontTestName);

TEST(Credits, NamesEveryObjectPicture) {
    const std::vector<char> bytes = readFile(assetPath("CREDITS.md"));
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_FALSE(text.empty());
    for (const std::string& name : allAssetNames().pictures) {
        if (name.find("_Obj_") != std::string::npos) {
            // The bars and spaces make the name fill a whole table cell, so a mention in running
            // text does not count as a credit.
            EXPECT_NE(text.find("| " + name + " |"), std::string::npos) << name << " has no credit line";
        }
    }
}

}  // namespace
}  // namespace content
