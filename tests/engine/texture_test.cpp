// Pictures: sizes and alpha read from the file even with nothing drawn; a missing or broken file logs one
// line naming it and shows the fixed-size placeholder; the textures of a screen that goes are released through
// the renderer; a picture the host announces before its file arrives is clear at its size, then filled in.

#include "engine/texture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/clipping_node.h"
#include "engine/image_decode.h"
#include "engine/picture_scales.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"
#include "tests/support/png_header.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace enginetest {
namespace {

using namespace engine;

/// Frames of a new screen's opening, after which the screen left at the change is torn down.
constexpr int kOpening = static_cast<int>(Director::kTeardownAfterFrames);

/// A temporary asset folder with a few picture files written for the test.
class TextureTest : public EngineTest {
public:
    TextureTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("pomvilla-texture-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        setAssetRoot(dir_.string());
        std::ofstream(dir_ / PictureScales::kFileName) << "# nothing stored at a lower resolution\n";
    }
    ~TextureTest() override {
        setAssetRoot("");
        std::filesystem::remove_all(dir_);
    }
    TextureTest(const TextureTest&) = delete;
    TextureTest& operator=(const TextureTest&) = delete;
    TextureTest(TextureTest&&) = delete;
    TextureTest& operator=(TextureTest&&) = delete;

protected:
    /// Writes a w x h PNG whose left half is opaque red and right half fully transparent; returns its bytes.
    std::vector<std::uint8_t> writePng(const std::string& name, int w, int h) {
        // Four bytes a pixel, starting as zero, which is transparent black. The loop below
        // therefore needs to touch only the left half.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U, 0);
        for (int y = 0; y < h; ++y) {
            // The division rounds down: a picture 33 pixels wide gets 16 opaque columns and 17
            // transparent ones.
            for (int x = 0; x < w / 2; ++x) {
                // Rows lie one after another, so pixel (2, 5) of a picture 30 wide starts at byte
                // (5 * 30 + 2) * 4 = 608.
                std::uint8_t* p =
                    &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4U];
                // Only red and alpha are set; green and blue keep their zero.
                p[0] = 255;
                p[3] = 255;
            }
        }
        const std::string path = (dir_ / name).string();
        // The last argument is the length of a row in bytes, and a result of 0 means that the file
        // could not be written.
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4), 0);
        // Reads the finished file back so that a test can cut or patch the bytes of a real PNG.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes the bytes as they are, replacing a file of that name, so it serves for broken
    // pictures as well as for a new picture list. Binary mode keeps line ends untranslated.
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void removeFile(const std::string& name) { std::filesystem::remove(dir_ / name); }
    // Counts the log lines that hold the name between double quotes. The quotes keep a name from
    // matching inside a longer one, such as "a.png" in "extra.png".
    [[nodiscard]] int linesNaming(const std::string& file) const {
        int n = 0;
        for (const LogLine& l : logLines) {
            n += l.message.find('"' + file + '"') != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    std::filesystem::path dir_;
};

TEST_F(TextureTest, SpriteTakesThePictureSizeAndAlphaFromTheFile) {
    writePng("card.png", 30, 20);
    auto sprite = Sprite::create("card.png");
    EXPECT_EQ(sprite->contentSize(), (Size{30, 20}));
    ASSERT_TRUE(sprite->texture());
    EXPECT_FALSE(sprite->texture()->isPlaceholder());
    // Columns 0 to 14 of the 30 are opaque, so x = 2 reads 255 and x = 25 reads 0.
    EXPECT_EQ(sprite->texture()->alphaAt(2, 5), 255);
    EXPECT_EQ(sprite->texture()->alphaAt(25, 5), 0);
    EXPECT_EQ(sprite->fileName(), "card.png");
    // Loading a good picture is silent, and so is reading the list that the constructor wrote.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureTest, TextureSwapFollowsTheNewPictureSize) {
    writePng("small.png", 10, 10);
    writePng("wide.png", 40, 12);
    auto sprite = Sprite::create("small.png");
    // The sprite took 10 x 10 from its first picture; the swap must replace both that size and the
    // file name.
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->contentSize(), (Size{40, 12}));
    EXPECT_EQ(sprite->fileName(), "wide.png");
}

/// Whether a listed picture is decoded on demand or ahead on the worker.
class ScaledPictureTest : public TextureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScaledPictureTest, APictureListedAtTwoUnitsAPixelIsDrawnAtTwiceItsPixelSize) {
    // Each entry is a file name and the design units for one stored pixel. The list overwrites the
    // one from the constructor and is in place before the first picture is asked for.
    const std::string list = "# stored at half size\nhalf.png 2\nnothere.png 2\n";
    writeBytes(PictureScales::kFileName, {list.begin(), list.end()});
    writePng("half.png", 30, 20);
    writePng("plain.png", 30, 20);
    if (GetParam()) {
        TextureCache::instance().preload({"half.png", "plain.png"});
        // Waits until the worker is done, and the frame then takes over what it decoded. Without
        // both steps the sprites below might still decode on demand, and the two variants would
        // test the same path.
        TextureCache::instance().waitForPreloads();
        frames(1);
    }
    auto half = Sprite::create("half.png");
    EXPECT_EQ(half->contentSize(), (Size{60, 40}));
    // The texture keeps two sizes: size() counts the stored 30 x 20 pixels, and contentSize()
    // gives 60 x 40 design units, which the sprite takes on.
    EXPECT_EQ(half->texture()->size(), (Size{30, 20})) << "the pixels stay as stored";
    EXPECT_EQ(half->texture()->contentSize(), (Size{60, 40}));
    EXPECT_EQ(Sprite::create("plain.png")->contentSize(), (Size{30, 20})) << "not listed";
    // The list gives this name a scale of 2 as well, but that scale applies to real pictures only:
    // the placeholder is not doubled.
    EXPECT_EQ(Sprite::create("nothere.png")->contentSize(),
              (Size{TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize}))
        << "the placeholder of a missing listed picture keeps its own size";
    EXPECT_EQ(linesNaming("nothere.png"), 1);

    // The clipping test reads the pixel under a design point: the opaque left half covers 0..30 units.
    half->setAnchorPoint({0, 0});
    // The sprite is the stencil. With its anchor at (0, 0) the picture starts at the clip's
    // origin, so the points below are also distances within the picture.
    auto clip = ClippingNode::create(half);
    clip->setAlphaThreshold(0.5F);
    scene->addChild(clip);
    // A point is halved to find its pixel: x = 25 falls on column 12, which is opaque, and x = 35
    // on column 17, which is transparent. x = 65 lies past the width of 60 units.
    EXPECT_TRUE(clip->shows({25, 10}));
    EXPECT_FALSE(clip->shows({35, 10}));
    EXPECT_FALSE(clip->shows({65, 10})) << "beyond the picture";
}

INSTANTIATE_TEST_SUITE_P(Each, ScaledPictureTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Ahead" : "OnDemand"; });

TEST_F(TextureTest, ABadLineOfThePictureListIsLoggedAndTheOthersStillCount) {
    // The second entry has a word where the number belongs. It is ignored, so other.png keeps a
    // scale of 1 and stays 10 x 10, while half.png still doubles to 20 x 20.
    const std::string list = "half.png 2\nother.png twice\n";
    writeBytes(PictureScales::kFileName, {list.begin(), list.end()});
    writePng("half.png", 10, 10);
    writePng("other.png", 10, 10);
    EXPECT_EQ(Sprite::create("half.png")->contentSize(), (Size{20, 20}));
    EXPECT_EQ(Sprite::create("other.png")->contentSize(), (Size{10, 10}));
    // Must hold before logLines[0] is read, and it also shows that two lookups do not report the
    // bad line twice.
    ASSERT_EQ(logLines.size(), 1U);
    EXPECT_NE(logLines[0].message.find(PictureScales::kFileName), std::string::npos) << logLines[0].message;
    EXPECT_NE(logLines[0].message.find("line 2"), std::string::npos) << logLines[0].message;
}

TEST_F(TextureTest, AMissingPictureListIsLoggedOnceAndNothingIsScaled) {
    // Takes away the list that the constructor wrote, before any picture is asked for.
    removeFile(PictureScales::kFileName);
    writePng("a.png", 10, 10);
    writePng("b.png", 12, 12);
    EXPECT_EQ(Sprite::create("a.png")->contentSize(), (Size{10, 10}));
    EXPECT_EQ(Sprite::create("b.png")->contentSize(), (Size{12, 12}));
    // Two pictures were looked up but one line was logged: the missing list is reported the first
    // time and not again for the second picture.
    ASSERT_EQ(logLines.size(), 1U);
    EXPECT_NE(logLines[0].message.find(PictureScales::kFileName), std::string::npos) << logLines[0].message;
    EXPECT_NE(logLines[0].message.find("missing"), std::string::npos) << logLines[0].message;
}

/// How a bad picture file is made.
struct BrokenCase {
    std::string name;
    int makeKind;            // 0 missing, 1 truncated, 2 not a picture, 3 empty, 4 a directory, 5 a device without end,
                             // 6 a small file whose header claims 20000 x 20000 pixels, 7 one bit flipped mid-file
    bool preloaded = false;  // decoded ahead on the worker before the sprite asks for it
    bool sizesOnly = false;  // the cache reads sizes from headers and decodes only when pixels are read
};

/// A PNG whose header says `w` x `h` pixels (the image data stays that of the real, smaller picture).
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
    // The bytes were passed by value, so the caller's picture is not changed.
    testsupport::setPngSize(png, w, h);
    return png;
}

/// Names the case in test output.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenPictureTest : public TextureTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPictureTest, LogsOneLineNamingTheFileAndShowsThePlaceholder) {
    const std::string file = "broken_" + GetParam().name + ".png";
    const std::vector<std::uint8_t> good = writePng("good.png", 50, 50);
    switch (GetParam().makeKind) {
        case 1:
            writeBytes(file,
                       std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
            break;
        case 2:
            writeBytes(file, {'h', 'e', 'l', 'l', 'o'});
            break;
        case 3:
            writeBytes(file, {});
            break;
        case 4:
            std::filesystem::create_directory(std::filesystem::path(assetRoot()) / file);
            break;
        case 5:
            std::filesystem::create_symlink("/dev/zero", std::filesystem::path(assetRoot()) / file);
            break;
        case 6:
            writeBytes(file, withClaimedSize(good, 20000, 20000));
            break;
        case 7: {
            std::vector<std::uint8_t> flipped = good;
            flipped[flipped.size() / 2] ^= 0x10U;
            writeBytes(file, flipped);
            break;
        }
        case 8:  // a named pipe that nobody writes to: opening it for reading must not wait for a writer
            ASSERT_EQ(::mkfifo((std::filesystem::path(assetRoot()) / file).c_str(), 0600), 0);
            break;
        default:
            break;
    }
    TextureCache::instance().setSizesOnly(GetParam().sizesOnly);
    if (GetParam().preloaded) {
        TextureCache::instance().preload({file});
        EXPECT_TRUE(logLines.empty()) << "nothing is logged until a screen asks for the picture";
    }
    auto sprite = Sprite::create(file);
    auto again = Sprite::create(file);  // the cache keeps the placeholder: still one line
    ASSERT_TRUE(sprite->texture());
    EXPECT_TRUE(sprite->texture()->isPlaceholder());
    const auto n = static_cast<float>(TextureCache::kPlaceholderSize);
    EXPECT_EQ(sprite->contentSize(), (Size{n, n}));
    EXPECT_EQ(sprite->fileName(), file);
    EXPECT_EQ(linesNaming(file), 1);
    ASSERT_EQ(logLines.size(), 1U);
    if (GetParam().makeKind == 4) {
        EXPECT_NE(logLines[0].message.find("is a directory"), std::string::npos) << logLines[0].message;
    }
    if (GetParam().makeKind == 6) {
        EXPECT_NE(logLines[0].message.find("20000 x 20000"), std::string::npos) << logLines[0].message;
    }
    TextureCache::instance().setSizesOnly(false);
}

INSTANTIATE_TEST_SUITE_P(
    Each, BrokenPictureTest,
    ::testing::Values(BrokenCase{"missing", 0}, BrokenCase{"truncated", 1}, BrokenCase{"notapicture", 2},
                      BrokenCase{"empty", 3}, BrokenCase{"directory", 4}, BrokenCase{"endless", 5},
                      BrokenCase{"hugeheader", 6}, BrokenCase{"missingPreloaded", 0, true},
                      BrokenCase{"truncatedPreloaded", 1, true}, BrokenCase{"notapicturePreloaded", 2, true},
                      BrokenCase{"directoryPreloaded", 4, true}, BrokenCase{"hugeheaderPreloaded", 6, true},
                      BrokenCase{"bitflipped", 7}, BrokenCase{"missingSizesOnly", 0, false, true},
                      BrokenCase{"truncatedSizesOnly", 1, false, true},
                      BrokenCase{"notapictureSizesOnly", 2, false, true}, BrokenCase{"emptySizesOnly", 3, false, true},
                      BrokenCase{"hugeheaderSizesOnly", 6, false, true},
                      BrokenCase{"bitflippedSizesOnly", 7, false, true}, BrokenCase{"pipe", 8},
                      BrokenCase{"pipePreloaded", 8, true}, BrokenCase{"pipeSizesOnly", 8, false, true}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return p.param.name; });

TEST_F(TextureTest, WithSizesOnlyAPictureHasItsSizeAtOnceAndItsPixelsWhenRead) {
    writePng("half.png", 30, 20);
    TextureCache::instance().setSizesOnly(true);
    const auto sprite = Sprite::create("half.png");
    TextureCache::instance().setSizesOnly(false);
    ASSERT_TRUE(sprite->texture());
    const Texture& t = *sprite->texture();
    EXPECT_EQ(sprite->contentSize(), (Size{30, 20}));
    EXPECT_FALSE(t.isPlaceholder());
    EXPECT_FALSE(t.hasPixels()) << "nothing decoded yet";
    EXPECT_EQ(t.alphaAt(3, 5), 255);  // the left half is opaque: decoded now
    EXPECT_EQ(t.alphaAt(20, 5), 0);
    EXPECT_TRUE(t.hasPixels());
    EXPECT_TRUE(logLines.empty());
}

TEST(ImageSizeTest, TheHeaderGivesTheDecodedSizeOfTheShippedPictures) {
    for (const std::string name : {"Level_BG.jpg", "SubLevel_Popup.png"}) {
        const auto bytes = readPlainFile(std::string(POMVILLA_ASSET_DIR) + "/" + name);
        ASSERT_TRUE(bytes) << name;
        std::string error;
        const auto decoded = decodeImage(*bytes, 4096, error);
        const auto size = readImageSize(*bytes, 4096);
        ASSERT_TRUE(decoded && size) << name;
        EXPECT_EQ(size->width, decoded->width) << name;
        EXPECT_EQ(size->height, decoded->height) << name;
        EXPECT_FALSE(readImageSize(*bytes, decoded->width - 1)) << name << ": larger than the side allowed";
        std::vector<std::uint8_t> cut(bytes->begin(), bytes->end() - 1);
        EXPECT_FALSE(readImageSize(cut, 4096)) << name << ": cut short";
    }
}

/// A renderer that holds pictures of at most 32 pixels a side.
class SmallRenderer final : public Renderer {
public:
    void beginFrame(const Rect& /*visibleDesign*/, Rgba /*clearColor*/) override {}
    void drawQuads(const Texture* /*texture*/, BlendFunc /*blend*/, const Quad* /*quads*/,
                   std::size_t /*count*/) override {}
    void beginStencil(float /*alphaThreshold*/, bool /*inverted*/) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void endFrame() override {}
    void releaseTexture(Texture& texture) override { texture.rendererHandle = 0; }
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }
    [[nodiscard]] int maxTextureSide() const override { return 32; }
};

TEST_F(TextureTest, APictureLargerThanTheRendererCanHoldIsRefusedBeforeDecoding) {
    SmallRenderer small;
    Renderer* previous = Director::instance().renderer();
    Director::instance().setRenderer(&small);
    // One picture sits exactly on the limit, one is a single pixel too wide and one is only too
    // tall, so width and height are checked separately.
    writePng("fits.png", 32, 8);
    writePng("wide.png", 33, 8);
    writePng("tall.png", 8, 40);
    const auto fits = Sprite::create("fits.png");
    const auto wide = Sprite::create("wide.png");
    const auto tall = Sprite::create("tall.png");
    // The small renderer is a local object, so the former one goes back as soon as the pictures
    // are made. That comes before the ASSERT below, which could leave the test early.
    Director::instance().setRenderer(previous);
    EXPECT_FALSE(fits->texture()->isPlaceholder());
    EXPECT_TRUE(wide->texture()->isPlaceholder());
    EXPECT_TRUE(tall->texture()->isPlaceholder());
    EXPECT_EQ(linesNaming("wide.png"), 1);
    EXPECT_EQ(linesNaming("tall.png"), 1);
    // One line for each refused picture and none for the one that fits. The lines follow the order
    // of creation, so the first belongs to wide.png.
    ASSERT_EQ(logLines.size(), 2U);
    EXPECT_NE(logLines[0].message.find("33 x 8"), std::string::npos) << logLines[0].message;
    EXPECT_NE(logLines[0].message.find("32"), std::string::npos) << logLines[0].message;
}

TEST_F(TextureTest, NamesThatAreNotBareFileNamesAreRefused) {
    writePng("inside.png", 8, 8);
    // A parent step, a subfolder, a backslash and an empty name each yield no path. A sprite made
    // from such a name still gets a texture, the placeholder, so callers need not handle a null
    // one.
    for (const std::string bad : {"../inside.png", "sub/inside.png", "a\\b.png", ""}) {
        EXPECT_FALSE(assetPath(bad).has_value()) << bad;
        auto sprite = Sprite::create(bad);
        EXPECT_TRUE(sprite->texture()->isPlaceholder()) << bad;
    }
}

/// Restores the cache's budget when a test that changed it ends.
class BudgetGuard {
public:
    explicit BudgetGuard(std::size_t bytes) { TextureCache::instance().setBudget(bytes); }
    // Goes back to the default budget, not to the one found at construction, so guards are not
    // meant to be nested.
    ~BudgetGuard() { TextureCache::instance().setBudget(TextureCache::kDefaultBudgetBytes); }
    BudgetGuard(const BudgetGuard&) = delete;
    BudgetGuard& operator=(const BudgetGuard&) = delete;
    BudgetGuard(BudgetGuard&&) = delete;
    BudgetGuard& operator=(BudgetGuard&&) = delete;
};

/// A budget and which of three unused 16 x 16 pictures (1 KiB each decoded, used in the order a, b, c, then a
/// again) are still cached after a scene change, while a fourth stays on screen.
struct BudgetCase {
    std::string name;
    // Counted in pictures of this test, not in bytes; the body multiplies it by the size of one
    // picture.
    std::size_t budget;
    // Listed in the order a, b, c in which the body looks them up, not in order of use.
    std::vector<std::string> kept;
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
    *os << c.name;
}

class TextureBudgetTest : public TextureTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(TextureBudgetTest, UnusedPicturesBeyondTheBudgetGoLeastRecentlyUsedFirst) {
    constexpr std::size_t kPicture = std::size_t{16} * 16 * 4;
    for (const char* name : {"a.png", "b.png", "c.png", "shown.png"}) {
        writePng(name, 16, 16);
    }
    const BudgetGuard guard(GetParam().budget * kPicture);
    auto shown = Sprite::create("shown.png");
    scene->addChild(shown);
    for (const char* name : {"a.png", "b.png", "c.png", "a.png"}) {
        auto passing = Sprite::create(name);  // used once, then let go
    }
    Director::instance().replaceScene([&] {
        auto next = Scene::create();
        next->addChild(Sprite::create("shown.png"));
        return next;
    }());
    frames(kOpening + 1);  // the screen left goes, and the cache is trimmed, once the new one has opened
    std::vector<std::string> kept;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        if (TextureCache::instance().contains(name)) {
            kept.emplace_back(name);
        }
    }
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_TRUE(TextureCache::instance().contains("shown.png")) << "a picture on screen is never dropped";
    EXPECT_LE(TextureCache::instance().bytes(), std::max(GetParam().budget * kPicture, kPicture));
}

INSTANTIATE_TEST_SUITE_P(Each, TextureBudgetTest,
                         ::testing::Values(BudgetCase{"RoomForAll", 4, {"a.png", "b.png", "c.png"}},
                                           BudgetCase{"RoomForTwoMore", 3, {"a.png", "c.png"}},
                                           BudgetCase{"RoomForOneMore", 2, {"a.png"}}, BudgetCase{"NoRoom", 0, {}}),
                         [](const ::testing::TestParamInfo<BudgetCase>& p) { return p.param.name; });

TEST_F(TextureTest, AtMostSoManyUnusedPicturesAreKeptHoweverSmall) {
    // Ten pictures more than the limit, each only 16 bytes decoded, so the number of pictures is
    // what forces some out, not the bytes.
    for (std::size_t i = 0; i < TextureCache::kMaxUnused + 10; ++i) {
        const std::string name = "tiny" + std::to_string(i) + ".png";
        writePng(name, 2, 2);
        auto passing = Sprite::create(name);
    }
    // While the last sprite was alive its picture did not count as unused. The cache therefore
    // holds the permitted number of unused pictures and that one on top.
    EXPECT_EQ(TextureCache::instance().size(), TextureCache::kMaxUnused + 1) << "the last one was still held";
    // The oldest goes first: the names run from tiny0 up to the limit plus 9, and the newest one
    // must still be there.
    EXPECT_FALSE(TextureCache::instance().contains("tiny0.png"));
    EXPECT_TRUE(TextureCache::instance().contains("tiny" + std::to_string(TextureCache::kMaxUnused + 9) + ".png"));
}

TEST_F(TextureTest, APictureFromAFileLetsItsPixelsGoAndDecodesThemAgainWhenRead) {
    const std::vector<std::uint8_t> bytes = writePng("card.png", 30, 20);
    auto sprite = Sprite::create("card.png");
    Texture& texture = *sprite->texture();
    // A copy, not a reference, because the texture's own buffer is let go two steps later and the
    // result has to be compared with the first decoding.
    const std::vector<std::uint8_t> decoded = texture.pixels();
    ASSERT_EQ(decoded.size(), texture.byteSize());
    texture.releasePixels();
    EXPECT_FALSE(texture.hasPixels());
    // Reading alpha brings the pixels back from the file, which is why hasPixels is true again on
    // the next line. The file must therefore still exist when a released texture is read.
    EXPECT_EQ(texture.alphaAt(2, 5), 255) << "a clipping stencil still reads alpha";
    EXPECT_TRUE(texture.hasPixels());
    EXPECT_EQ(texture.pixels(), decoded);
    EXPECT_TRUE(logLines.empty());
}

/// A picture whose pixels must stay in memory: let go, they could not be made again.
struct KeptPixelsCase {
    std::string name;
    // A function and not a finished texture: the table is built before the tests run, when neither
    // the asset folder nor card.png exists yet.
    std::function<Ref<Texture>()> make;
};

void PrintTo(const KeptPixelsCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptPixelsTest : public TextureTest, public ::testing::WithParamInterface<KeptPixelsCase> {};

TEST_P(KeptPixelsTest, PixelsThatNoFileHoldsAreKeptAfterRelease) {
    writePng("card.png", 8, 8);
    Ref<Texture> texture = GetParam().make();
    const std::vector<std::uint8_t> before = texture->pixels();
    texture->releasePixels();
    // For these textures releasePixels has to leave the buffer in place, because nothing could
    // refill it.
    EXPECT_TRUE(texture->hasPixels());
    EXPECT_EQ(texture->pixels(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Each, KeptPixelsTest,
    ::testing::Values(KeptPixelsCase{"MadeInMemory",
                                     [] {
                                         // 4 x 4 pixels of 4 bytes make the 64 values. The texture
                                         // carries the name of a real file on purpose: a matching
                                         // name alone must not make its pixels count as
                                         // reloadable.
                                         return makeRef<Texture>("card.png", 4, 4, std::vector<std::uint8_t>(64, 7),
                                                                 false);
                                     }},
                      KeptPixelsCase{"ChangedInPlace",
                                     [] {
                                         Ref<Texture> changed = TextureCache::instance().get("card.png");
                                         // Index 3 is the alpha of the first pixel, which writePng
                                         // set to 255. Decoding the file again would bring 255
                                         // back and lose the 9, so a changed texture must keep its
                                         // pixels.
                                         changed->mutablePixels()[3] = 9;
                                         return changed;
                                     }},
                      KeptPixelsCase{"Placeholder", [] { return TextureCache::instance().get("nothere.png"); }}),
    [](const ::testing::TestParamInfo<KeptPixelsCase>& p) { return p.param.name; });

TEST_F(TextureTest, APictureDecodedAheadIsTheSameAsOneDecodedOnDemand) {
    writePng("ahead.png", 24, 18);
    writePng("ondemand.png", 24, 18);
    // The name is listed twice, which must do no harm. Nothing waits for the worker, so the
    // request below has to give the right picture whether or not the decoding is finished.
    TextureCache::instance().preload({"ahead.png", "ahead.png"});
    auto ahead = Sprite::create("ahead.png");
    auto onDemand = Sprite::create("ondemand.png");
    EXPECT_EQ(ahead->contentSize(), (Size{24, 18}));
    EXPECT_EQ(ahead->texture()->pixels(), onDemand->texture()->pixels());
    // Decoding ahead must not turn the picture into one made in memory: it may still drop its
    // pixels and read them from its file again.
    EXPECT_TRUE(ahead->texture()->isReloadableFromFile());
    EXPECT_TRUE(logLines.empty());
}

/// Counts the pictures a GPU backend is asked to upload ahead of their first draw.
class UploadCountingRenderer final : public Renderer {
public:
    void beginFrame(const Rect& /*visibleDesign*/, Rgba /*clearColor*/) override {}
    void drawQuads(const Texture* /*texture*/, BlendFunc /*blend*/, const Quad* /*quads*/,
                   std::size_t /*count*/) override {}
    void beginStencil(float /*alphaThreshold*/, bool /*inverted*/) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void endFrame() override {}
    void releaseTexture(Texture& /*texture*/) override {}
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }
    std::size_t uploadAhead(Texture& texture, std::size_t /*maxBytes*/) override {
        uploaded.push_back(texture.name());
        texture.rendererHandle = uploaded.size();
        texture.uploadedVersion = texture.version();
        return texture.byteSize();
    }
    std::vector<std::string> uploaded;
};

TEST_F(TextureTest, PicturesDecodedAheadAreUploadedBetweenFramesAndKeptWhileListed) {
    writePng("next1.png", 16, 16);
    writePng("next2.png", 16, 16);
    UploadCountingRenderer renderer;
    Director::instance().setRenderer(&renderer);
    const BudgetGuard noRoom(0);
    TextureCache::instance().preload({"next1.png", "next2.png"});
    TextureCache::instance().waitForPreloads();
    frames(TextureCache::kUploadAfterFrames);
    EXPECT_TRUE(TextureCache::instance().contains("next1.png")) << "taken in at once";
    EXPECT_TRUE(renderer.uploaded.empty()) << "the first frames of the screen that asked are left alone";
    frames(1);
    EXPECT_EQ(renderer.uploaded, (std::vector<std::string>{"next1.png", "next2.png"}));
    Director::instance().replaceScene(Scene::create());
    frames(1);
    EXPECT_TRUE(TextureCache::instance().contains("next1.png")) << "still listed: kept beyond the budget";
    EXPECT_TRUE(TextureCache::instance().contains("next2.png"));
    auto shown = Sprite::create("next1.png");
    EXPECT_EQ(shown->contentSize(), (Size{16, 16}));
    TextureCache::instance().preload({});  // the next screen wants other pictures
    Director::instance().replaceScene(Scene::create());
    frames(1);
    EXPECT_TRUE(TextureCache::instance().contains("next1.png")) << "on screen";
    EXPECT_FALSE(TextureCache::instance().contains("next2.png"));
    EXPECT_EQ(renderer.uploaded.size(), 2U) << "each uploaded once";
    EXPECT_TRUE(logLines.empty());
    Director::instance().setRenderer(&host.renderer());
}

TEST_F(TextureTest, APictureOnScreenThatTheNextScreenListsOutlivesItsScreen) {
    writePng("map.png", 16, 16);
    writePng("game.png", 16, 16);
    const BudgetGuard noRoom(0);
    auto onMap = Sprite::create("map.png");
    scene->addChild(onMap);
    // The game that comes next lists the map it returns to while the map still shows it.
    TextureCache::instance().preload({"map.png"});
    onMap->removeFromParent();
    onMap.reset();
    Director::instance().replaceScene(Scene::create());
    frames(1);
    EXPECT_TRUE(TextureCache::instance().contains("map.png")) << "listed ahead: kept beyond the budget";
    const std::uint64_t decoded = TextureCache::instance().decodedOnRequest();
    EXPECT_EQ(Sprite::create("map.png")->contentSize(), (Size{16, 16}));
    EXPECT_EQ(TextureCache::instance().decodedOnRequest(), decoded) << "the map comes back without a decode";

    TextureCache::instance().preload({"game.png"});  // a later list no longer names it
    TextureCache::instance().waitForPreloads();
    Director::instance().replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(TextureCache::instance().contains("map.png"));
    EXPECT_TRUE(TextureCache::instance().contains("game.png"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureTest, PicturesShownOnceGoAsSoonAsUnusedWhateverTheBudget) {
    for (const char* name : {"once1.png", "once2.png", "later.png", "kept.png"}) {
        writePng(name, 16, 16);
    }
    TextureCache::instance().letGoWhenUnused({"once1.png", "once2.png", "later.png"});
    auto shown = Sprite::create("once1.png");
    scene->addChild(shown);
    static_cast<void>(Sprite::create("kept.png"));  // unused but not marked: the budget keeps it
    static_cast<void>(Sprite::create("once2.png"));
    TextureCache::instance().preload({"later.png"});  // marked, but listed ahead: kept until a screen is done
    TextureCache::instance().waitForPreloads();
    frames(1);  // adopting the picture decoded ahead trims the cache
    EXPECT_TRUE(TextureCache::instance().contains("once1.png")) << "on screen";
    EXPECT_FALSE(TextureCache::instance().contains("once2.png"));
    EXPECT_TRUE(TextureCache::instance().contains("kept.png"));
    EXPECT_TRUE(TextureCache::instance().contains("later.png"));

    static_cast<void>(Sprite::create("later.png"));  // asked for and let go again
    shown->removeFromParent();
    shown.reset();
    Director::instance().replaceScene(Scene::create());
    frames(kOpening + 1);  // the screen left goes, and the cache is trimmed, once the new one has opened
    EXPECT_FALSE(TextureCache::instance().contains("once1.png"));
    EXPECT_FALSE(TextureCache::instance().contains("later.png"));
    EXPECT_TRUE(TextureCache::instance().contains("kept.png"));
    EXPECT_EQ(Sprite::create("once1.png")->contentSize(), (Size{16, 16})) << "read again from its file if asked";
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureTest, AFinishedFrameAnimationKeepsOnlyThePictureShown) {
    for (const char* name : {"run1.png", "run2.png", "run3.png"}) {
        writePng(name, 16, 16);
    }
    // With the mark, a trim removes each frame that nobody holds, so contains() shows below which
    // pictures the sprite or the animation still holds.
    TextureCache::instance().letGoWhenUnused({"run1.png", "run2.png", "run3.png"});
    auto mascot = Sprite::create("run1.png");
    scene->addChild(mascot);
    Animation run;
    run.frames = {"run1.png", "run2.png", "run3.png"};
    run.delayPerFrame = 0.1F;
    // Two runs of three frames at 0.1 s take 0.6 s. The delay keeps the sequence alive for another
    // second, so the frames must be let go when the animation ends and not only when the whole
    // sequence does.
    mascot->runAction(Sequence::create({Repeat::create(Animate::create(run), 2), DelayTime::create(1.0F)}));
    frames(24);  // the second run is under way: every frame is held by the animation
    EXPECT_EQ(mascot->fileName(), "run2.png");
    // Trims by hand, since nothing in this stretch changes the scene. The frames not shown survive
    // because the running animation still needs them.
    TextureCache::instance().trim();
    EXPECT_TRUE(TextureCache::instance().contains("run1.png"));
    EXPECT_TRUE(TextureCache::instance().contains("run3.png"));
    frames(20);  // both runs done; the sequence waits with the last frame shown
    // An ASSERT, because the checks below make sense only once the last frame is showing.
    ASSERT_EQ(mascot->fileName(), "run3.png");
    TextureCache::instance().trim();
    EXPECT_FALSE(TextureCache::instance().contains("run1.png"));
    EXPECT_FALSE(TextureCache::instance().contains("run2.png"));
    EXPECT_TRUE(TextureCache::instance().contains("run3.png")) << "shown";
}

TEST_F(TextureTest, PreloadingOffOrAfterClearLeavesNothingBehind) {
    writePng("later.png", 8, 8);
    TextureCache::instance().setPreloading(false);
    // Asked for while preloading is off, so nothing may come of it, not even after preloading is
    // switched on again.
    TextureCache::instance().preload({"later.png"});
    TextureCache::instance().setPreloading(true);
    EXPECT_EQ(TextureCache::instance().size(), 0U) << "decoding ahead never adds to the cache by itself";
    TextureCache::instance().preload({"later.png"});
    // There is no wait before it, so clear may meet the worker before, during or after the
    // decoding; the cache must be empty in each case.
    TextureCache::instance().clear();  // stops the worker and drops what it decoded
    EXPECT_EQ(TextureCache::instance().size(), 0U);
    // Clearing must leave the cache usable: the same picture can be loaded on demand afterwards.
    auto sprite = Sprite::create("later.png");
    EXPECT_EQ(sprite->contentSize(), (Size{8, 8}));
    EXPECT_TRUE(logLines.empty());
}

/// Gives each texture it draws a name, as a GPU backend uploads it, and keeps the names handed back.
class NamingRenderer final : public Renderer {
public:
    void beginFrame(const Rect& /*visibleDesign*/, Rgba /*clearColor*/) override {}
    void drawQuads(const Texture* texture, BlendFunc /*blend*/, const Quad* /*quads*/, std::size_t /*count*/) override {
        if (texture != nullptr && texture->rendererHandle == 0) {
            // The handle is the renderer's slot in the texture, as in the GL backend.
            auto& slot = const_cast<Texture&>(*texture);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
            slot.rendererHandle = ++lastName_;
            given.push_back(slot.rendererHandle);
        }
    }
    void beginStencil(float /*alphaThreshold*/, bool /*inverted*/) override {}
    void beginClippedContent() override {}
    void endClip() override {}
    void endFrame() override {}
    void releaseTexture(Texture& texture) override {
        released.push_back(texture.rendererHandle);
        texture.rendererHandle = 0;
    }
    [[nodiscard]] int drawCallsLastFrame() const override { return 0; }

    // Names are counted upwards, so this list is already sorted; the test relies on that when it
    // compares it with the sorted releases.
    std::vector<std::uint64_t> given;     // names handed out, in order
    std::vector<std::uint64_t> released;  // names given back, in order

private:
    std::uint64_t lastName_ = 0;
};

/// How the screen holding the textures goes away.
struct SceneEndCase {
    std::string name;
    bool byReset;  // Director::reset(), else replaced by an empty scene
};

void PrintTo(const SceneEndCase& c, std::ostream* os) {
    *os << c.name;
}

/// A screen with a picture from a file (kept in the cache) and one made in memory (held only by its sprite),
/// drawn once with a NamingRenderer installed; the renderer stays installed until the fixture ends.
class TextureReleaseTest : public TextureTest, public ::testing::WithParamInterface<SceneEndCase> {
public:
    TextureReleaseTest() { Director::instance().setRenderer(&renderer_); }
    // Runs before the member renderer_ is destroyed and before the base fixture is taken down, so
    // the director does not keep a pointer to a renderer that is gone.
    ~TextureReleaseTest() override { Director::instance().setRenderer(&host.renderer()); }
    TextureReleaseTest(const TextureReleaseTest&) = delete;
    TextureReleaseTest& operator=(const TextureReleaseTest&) = delete;
    TextureReleaseTest(TextureReleaseTest&&) = delete;
    TextureReleaseTest& operator=(TextureReleaseTest&&) = delete;

protected:
    NamingRenderer renderer_;
};

TEST_P(TextureReleaseTest, EveryTextureOfTheEndedSceneIsReleasedThroughTheRenderer) {
    writePng("card.png", 8, 8);
    {
        auto screen = Scene::create();
        screen->addChild(Sprite::create("card.png"));
        auto made =
            makeRef<Texture>("made-in-memory", 4, 4, std::vector<std::uint8_t>(std::size_t{4} * 4 * 4, 255), false);
        screen->addChild(Sprite::createWithTexture(made, {{0, 0}, {4, 4}}));
        Director::instance().replaceScene(screen);
    }  // from here on only the screen (and the cache) hold the textures
    frames(1);
    ASSERT_EQ(renderer_.given.size(), 2U);
    ASSERT_TRUE(renderer_.released.empty());

    if (GetParam().byReset) {
        Director::reset();
    } else {
        const BudgetGuard noRoom(0);  // nothing kept for later screens
        Director::instance().replaceScene(Scene::create());
        frames(kOpening);
        EXPECT_TRUE(renderer_.released.empty()) << "the new screen's opening frames do not also tear the old one down";
        frames(1);
    }
    std::vector<std::uint64_t> released = renderer_.released;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, renderer_.given) << "each name handed back exactly once";
    EXPECT_EQ(TextureCache::instance().size(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Each, TextureReleaseTest,
                         ::testing::Values(SceneEndCase{"Reset", true}, SceneEndCase{"Replaced", false}),
                         [](const ::testing::TestParamInfo<SceneEndCase>& p) { return p.param.name; });

TEST_F(TextureTest, PicturesLetGoAtAChangeAreReleasedAFewAFrame) {
    // Six pictures of 1 MiB decoded (512 x 512), shown once: they leave the cache together at the teardown,
    // and go back to the system about kReleaseBytesPerFrame a frame, so one a frame here.
    NamingRenderer renderer;
    Director::instance().setRenderer(&renderer);
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("big" + std::to_string(i) + ".png");
        writePng(names.back(), 512, 512);
    }
    TextureCache::instance().letGoWhenUnused(names);
    {
        auto screen = Scene::create();
        for (const std::string& name : names) {
            screen->addChild(Sprite::create(name));
        }
        Director::instance().replaceScene(screen);
    }
    frames(1);  // drawn once: each picture has its name in the renderer
    ASSERT_EQ(renderer.given.size(), names.size());
    Director::instance().replaceScene(Scene::create());
    frames(kOpening);
    EXPECT_TRUE(renderer.released.empty());
    EXPECT_TRUE(TextureCache::instance().contains("big0.png")) << "the screen left still holds them";
    frames(1);
    for (const std::string& name : names) {
        EXPECT_FALSE(TextureCache::instance().contains(name)) << name << " left the cache at the teardown";
    }
    EXPECT_EQ(renderer.released.size(), 1U);
    EXPECT_EQ(TextureCache::instance().releasingCount(), names.size() - 1);
    frames(1);
    EXPECT_EQ(renderer.released.size(), 2U);
    TextureCache::instance().purgeUnused();  // memory is short: whatever waits goes at once
    EXPECT_EQ(renderer.released.size(), names.size());
    EXPECT_EQ(TextureCache::instance().releasingCount(), 0U);
    EXPECT_TRUE(logLines.empty());
    Director::instance().setRenderer(&host.renderer());
}

/// A host whose files arrive while the game runs: the notices it gives, by file name, for the test's length.
class AnnouncingHost {
public:
    AnnouncingHost() {
        setAssetNoticeCheck([this](const std::string& name) {
            asked.push_back(name);
            const auto it = notices.find(name);
            return it != notices.end() ? it->second : AssetNotice{};
        });
    }
    ~AnnouncingHost() { setAssetNoticeCheck(nullptr); }
    AnnouncingHost(const AnnouncingHost&) = delete;
    AnnouncingHost& operator=(const AnnouncingHost&) = delete;
    AnnouncingHost(AnnouncingHost&&) = delete;
    AnnouncingHost& operator=(AnnouncingHost&&) = delete;

    std::map<std::string, AssetNotice> notices;
    std::vector<std::string> asked;
};

/// How a picture that was on its way ends: what the host has when it says so, and what the texture shows.
struct ArrivalCase {
    std::string name;
    int makeKind = 0;          // 0 the picture, 1 bytes that are no picture, 2 nothing (the host gave it up)
    bool listedAtTwo = false;  // the picture list draws it at two units a pixel
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrivalTest : public TextureTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(ArrivalTest, APictureOnItsWayIsClearAtItsSizeThenFilledInWhenItArrives) {
    const ArrivalCase& c = GetParam();
    if (c.listedAtTwo) {
        const std::string list = "late.png 2\n";
        writeBytes(PictureScales::kFileName, {list.begin(), list.end()});
    }
    AnnouncingHost page;
    page.notices["late.png"] = AssetNotice{AssetNotice::State::OnItsWay, 40, 30};
    auto sprite = Sprite::create("late.png");
    const float units = c.listedAtTwo ? 2.0F : 1.0F;
    EXPECT_EQ(sprite->contentSize(), (Size{40 * units, 30 * units})) << "laid out at the announced size";
    const Ref<Texture> texture = sprite->texture();
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_TRUE(TextureCache::instance().isWaiting("late.png"));
    EXPECT_EQ(texture->alphaAt(5, 5), 0) << "drawn clear while on its way";
    EXPECT_EQ(texture->alphaAt(35, 25), 0);
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(Sprite::create("late.png")->texture().get(), texture.get()) << "asked again: the same texture";
    const std::uint64_t version = texture->version();

    switch (c.makeKind) {
        case 0:
            writePng("late.png", 40, 30);
            page.notices.erase("late.png");
            break;
        case 1:
            writeBytes("late.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
            page.notices.erase("late.png");
            break;
        default:
            page.notices["late.png"].state = AssetNotice::State::Lost;
            break;
    }
    TextureCache::instance().arrived("late.png");
    EXPECT_FALSE(TextureCache::instance().isWaiting("late.png"));
    EXPECT_GT(texture->version(), version) << "the renderer uploads the new pixels";
    EXPECT_EQ(sprite->contentSize(), (Size{40 * units, 30 * units}));
    EXPECT_EQ(texture->contentSize(), (Size{40 * units, 30 * units}));
    if (c.makeKind == 0) {
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->alphaAt(5, 5), 255) << "the picture's opaque left half";
        EXPECT_EQ(texture->alphaAt(35, 25), 0);
        EXPECT_TRUE(logLines.empty());
    } else {
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->alphaAt(35, 25), 255) << "the placeholder fills the picture's size";
        // The host logs a file it gave up on; bytes that are no picture are the engine's one line.
        EXPECT_EQ(linesNaming("late.png"), c.makeKind == 1 ? 1 : 0);
    }
    TextureCache::instance().arrived("late.png");  // a second word changes nothing
    EXPECT_EQ(linesNaming("late.png"), c.makeKind == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Each, ArrivalTest,
                         ::testing::Values(ArrivalCase{"Arrives", 0}, ArrivalCase{"ArrivesListedAtTwo", 0, true},
                                           ArrivalCase{"ArrivesUndecodable", 1}, ArrivalCase{"GivenUp", 2},
                                           ArrivalCase{"GivenUpListedAtTwo", 2, true}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& p) { return p.param.name; });

TEST_F(TextureTest, APictureTheHostLostIsThePlaceholderAtItsSizeWithNoLineOfTheEngine) {
    const std::string list = "background.jpg 2\n";
    writeBytes(PictureScales::kFileName, {list.begin(), list.end()});
    AnnouncingHost page;
    page.notices["background.jpg"] = AssetNotice{AssetNotice::State::Lost, 832, 832};
    page.notices["odd.png"] = AssetNotice{AssetNotice::State::Lost, 0, 0};
    page.notices["absurd.png"] = AssetNotice{AssetNotice::State::Lost, 1000000, 1000000};
    auto background = Sprite::create("background.jpg");
    EXPECT_TRUE(background->texture()->isPlaceholder());
    EXPECT_EQ(background->contentSize(), (Size{1664, 1664})) << "as the picture would have been: the whole screen";
    const auto n = static_cast<float>(TextureCache::kPlaceholderSize);
    EXPECT_EQ(Sprite::create("odd.png")->contentSize(), (Size{n, n})) << "no size announced";
    EXPECT_EQ(Sprite::create("absurd.png")->contentSize(), (Size{n, n})) << "an announced size past any picture";
    EXPECT_TRUE(logLines.empty()) << "the host has said it once already";
}

TEST_F(TextureTest, APictureInPlaceIsReadAsEverAndArrivalOfAnUnknownNameChangesNothing) {
    AnnouncingHost page;
    writePng("here.png", 12, 10);
    auto sprite = Sprite::create("here.png");
    EXPECT_EQ(page.asked, std::vector<std::string>{"here.png"}) << "the host is asked first";
    EXPECT_EQ(sprite->contentSize(), (Size{12, 10}));
    EXPECT_FALSE(TextureCache::instance().isWaiting("here.png"));
    const std::uint64_t version = sprite->texture()->version();
    TextureCache::instance().arrived("here.png");
    TextureCache::instance().arrived("never-asked.png");
    EXPECT_EQ(sprite->texture()->version(), version);
    EXPECT_FALSE(TextureCache::instance().contains("never-asked.png"));
}

}  // namespace
}  // namespace enginetest
