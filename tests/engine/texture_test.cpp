// Pictures: sizes and alpha read from the file even with nothing drawn; a missing or broken file logs one
// line naming it and shows the fixed-size placeholder; the textures of a screen that goes are released through
// the renderer.

#include "engine/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"
#include "tests/support/png_header.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace enginetest {
namespace {

using namespace engine;

/// A temporary asset folder with a few picture files written for the test.
class TextureTest : public EngineTest {
public:
    TextureTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("pomvilla-texture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        setAssetRoot(dir_.string());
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
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w / 2; ++x) {
                std::uint8_t* p =
                    &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4U];
                p[0] = 255;
                p[3] = 255;
            }
        }
        const std::string path = (dir_ / name).string();
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4), 0);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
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
    EXPECT_EQ(sprite->texture()->alphaAt(2, 5), 255);
    EXPECT_EQ(sprite->texture()->alphaAt(25, 5), 0);
    EXPECT_EQ(sprite->fileName(), "card.png");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureTest, TextureSwapFollowsTheNewPictureSize) {
    writePng("small.png", 10, 10);
    writePng("wide.png", 40, 12);
    auto sprite = Sprite::create("small.png");
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->contentSize(), (Size{40, 12}));
    EXPECT_EQ(sprite->fileName(), "wide.png");
}

/// How a bad picture file is made.
struct BrokenCase {
    std::string name;
    int makeKind;  // 0 missing, 1 truncated, 2 not a picture, 3 empty, 4 a directory, 5 a device without end,
                   // 6 a small file whose header claims 20000 x 20000 pixels
};

/// A PNG whose header says `w` x `h` pixels (the image data stays that of the real, smaller picture).
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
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
        default:
            break;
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
}

INSTANTIATE_TEST_SUITE_P(Each, BrokenPictureTest,
                         ::testing::Values(BrokenCase{"missing", 0}, BrokenCase{"truncated", 1},
                                           BrokenCase{"notapicture", 2}, BrokenCase{"empty", 3},
                                           BrokenCase{"directory", 4}, BrokenCase{"endless", 5},
                                           BrokenCase{"hugeheader", 6}),
                         [](const ::testing::TestParamInfo<BrokenCase>& p) { return p.param.name; });

/// A renderer that holds pictures of at most 32 pixels a side.
class SmallRenderer final : public Renderer {
public:
    void beginFrame(Size /*designSize*/, Rgba /*clearColor*/) override {}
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
    writePng("fits.png", 32, 8);
    writePng("wide.png", 33, 8);
    writePng("tall.png", 8, 40);
    const auto fits = Sprite::create("fits.png");
    const auto wide = Sprite::create("wide.png");
    const auto tall = Sprite::create("tall.png");
    Director::instance().setRenderer(previous);
    EXPECT_FALSE(fits->texture()->isPlaceholder());
    EXPECT_TRUE(wide->texture()->isPlaceholder());
    EXPECT_TRUE(tall->texture()->isPlaceholder());
    EXPECT_EQ(linesNaming("wide.png"), 1);
    EXPECT_EQ(linesNaming("tall.png"), 1);
    ASSERT_EQ(logLines.size(), 2U);
    EXPECT_NE(logLines[0].message.find("33 x 8"), std::string::npos) << logLines[0].message;
    EXPECT_NE(logLines[0].message.find("32"), std::string::npos) << logLines[0].message;
}

TEST_F(TextureTest, NamesThatAreNotBareFileNamesAreRefused) {
    writePng("inside.png", 8, 8);
    for (const std::string bad : {"../inside.png", "sub/inside.png", "a\\b.png", ""}) {
        EXPECT_FALSE(assetPath(bad).has_value()) << bad;
        auto sprite = Sprite::create(bad);
        EXPECT_TRUE(sprite->texture()->isPlaceholder()) << bad;
    }
}

TEST_F(TextureTest, UnusedTexturesArePurgedAfterASceneChange) {
    writePng("keep.png", 4, 4);
    writePng("drop.png", 4, 4);
    auto keep = Sprite::create("keep.png");
    { auto dropped = Sprite::create("drop.png"); }
    EXPECT_EQ(TextureCache::instance().size(), 2U);
    Director::instance().replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(TextureCache::instance().size(), 1U);
}

/// Gives each texture it draws a name, as a GPU backend uploads it, and keeps the names handed back.
class NamingRenderer final : public Renderer {
public:
    void beginFrame(Size /*designSize*/, Rgba /*clearColor*/) override {}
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
        Director::instance().replaceScene(Scene::create());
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

}  // namespace
}  // namespace enginetest
