// The pairing board drawn by the real program with the GLES2 renderer under Xvfb: a dealt card shows its
// picture at full strength inside the cut-out and dimmed outside it, a tray piece shows the picture inside its
// outline only, and a completed piece's picture lines up with its card's picture.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/visual/fixtures.h"
#include "tests/visual/process_runner.h"
#include "tests/visual/x_display.h"

namespace visual {
namespace {

constexpr int kWindowHeight = 768;
constexpr double kDimmed = 100.0 / 255.0;
/// The first deal has landed and its input is open; the board is read from a dump at the same time.
constexpr double kBoardShot = 17.4;
/// Piece 0 is held from 17.5 and moved onto card k's left half at 18 + k s; each shot is taken 0.41 s later,
/// while a completing piece rests there before it is parked.
constexpr double kFirstMove = 18.0;
constexpr double kSettled = 0.41;

struct Sprite {
    int tag = 0;
    float x = 0;
    float y = 0;
};

/// The number after `"key":` within the node text `node`, or nullopt.
std::optional<float> numberIn(const std::string& node, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const std::size_t at = node.find(marker);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::stof(node.substr(at + marker.size()));
}

/// The sprites of the dump showing `file`, in drawing order: each node's own fields run from its "{" to the
/// first "{" (its children) or "}" after its file.
std::vector<Sprite> spritesIn(const std::string& dump, const std::string& file) {
    const std::string marker = R"("type":"Sprite")";
    const std::string fileField = R"("file":")" + file + "\"";
    std::vector<Sprite> found;
    for (std::size_t at = dump.find(marker); at != std::string::npos; at = dump.find(marker, at + 1)) {
        const std::size_t end = dump.find_first_of("{}", at);
        const std::string node = dump.substr(at, end - at);
        if (node.find(fileField) == std::string::npos) {
            continue;
        }
        const std::optional<float> tag = numberIn(node, "tag");
        const std::optional<float> x = numberIn(node, "x");
        const std::optional<float> y = numberIn(node, "y");
        if (tag && x && y) {
            found.push_back({static_cast<int>(*tag), *x, *y});
        }
    }
    return found;
}

Image::Pixel pictureAt(const Image& image, int x, int yUp) {
    return image.at(x, image.height - 1 - yUp);
}

/// Whether every pixel within `reach` of (x, y up) is opaque and within 12 of it in each channel: a point where
/// a pixel or two of filtering or placement cannot change the colour.
bool flatAround(const Image& image, int x, int yUp, int reach = 2) {
    const Image::Pixel centre = pictureAt(image, x, yUp);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const Image::Pixel p = pictureAt(image, x + dx, yUp + dy);
            if (p.a != 255 || std::abs(p.r - centre.r) > 12 || std::abs(p.g - centre.g) > 12 ||
                std::abs(p.b - centre.b) > 12) {
                return false;
            }
        }
    }
    return true;
}

/// Whether every pixel within 2 of (x, y up) is fully transparent (or outside the picture).
bool clearAround(const Image& image, int x, int yUp) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const Image::Pixel p = pictureAt(image, x + dx, yUp + dy);
            if (p.a > 0) {
                return false;
            }
        }
    }
    return true;
}

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

Rgb rgbOf(Image::Pixel p) {
    return {static_cast<double>(p.r), static_cast<double>(p.g), static_cast<double>(p.b)};
}

Rgb over(Rgb top, double alpha, Rgb under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha)};
}

class PairBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        display_ = testDisplay(why);
        if (!display_) {
            GTEST_SKIP() << why;
        }
        const std::filesystem::path assets = POMVILLA_ASSET_DIR;
        for (const char* file : {"FlashCard_1.png", "FlashCardCut_1.png", "FlashCardCut_2.png"}) {
            std::optional<Image> image = readPng(assets / file);
            ASSERT_TRUE(image) << file;
            pictures_[file] = std::move(*image);
        }
        run();
    }

    /// Plays the pairing game on level 2 in the real program: the board shot, then piece 0 moved over each card.
    void run() {
        const std::filesystem::path script = temp_.path() / "pair.txt";
        std::ofstream(script) << "window 1024 768\nseed 7\n"
                                 "at 12.5 tap 822 384\n"  // level 2 on the map
                                 "at 13.6 tap 512 439\n"  // the chooser's second picture
                                 "at 17.4 dump\n"
                                 "at 17.5 down 287 160\n"
                                 "at 18 move 102 504\nat 19 move 342 504\nat 20 move 582 504\nat 21 move 822 504\n"
                                 "at 22 up 822 504\nat 22.5 quit\n";
        std::vector<std::string> argv{POMVILLA_PROGRAM_PATH, "--script", script.string()};
        const auto shot = [&](double t, const std::string& name) {
            argv.insert(argv.end(), {"--screenshot", std::to_string(t), (temp_.path() / name).string()});
        };
        shot(kBoardShot, "board.png");
        for (int k = 0; k < 4; ++k) {
            shot(kFirstMove + k + kSettled, "over" + std::to_string(k) + ".png");
        }
        const ProcessResult result = runProcess(argv, hostEnvironment(*display_));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::size_t dump = result.out.find(R"("ev":"dump")");
        ASSERT_NE(dump, std::string::npos);
        const std::string dumpLine = result.out.substr(dump, result.out.find('\n', dump) - dump);
        cards_ = spritesIn(dumpLine, "FlashCard_1.png");
        for (const Sprite& piece : spritesIn(dumpLine, "FlashCardCut_1.png")) {
            if (std::abs(piece.y - 160.0F) < 0.5F) {
                pieces_.push_back(piece);  // the tray pieces, not their outlines
            }
        }
        ASSERT_EQ(cards_.size(), 4U);
        ASSERT_EQ(pieces_.size(), 4U);
    }

    [[nodiscard]] Image shot(const std::string& name) const {
        std::optional<Image> image = readPng(temp_.path() / name);
        EXPECT_TRUE(image) << name;
        return image ? *image : Image{};
    }
    [[nodiscard]] Image objectPicture(int object) const {
        std::optional<Image> image =
            readPng(std::filesystem::path(POMVILLA_ASSET_DIR) / ("Level_2_Obj_" + std::to_string(object) + ".png"));
        EXPECT_TRUE(image) << object;
        return image ? *image : Image{};
    }
    /// The window pixel at a design point (y up); the window is the design size.
    static Rgb screenAt(const Image& screen, float x, float y) {
        return rgbOf(screen.at(static_cast<int>(std::lround(x)), kWindowHeight - static_cast<int>(std::lround(y))));
    }
    static void expectNear(Rgb seen, Rgb expected, double tolerance, const std::string& what) {
        EXPECT_NEAR(seen.r, expected.r, tolerance) << what;
        EXPECT_NEAR(seen.g, expected.g, tolerance) << what;
        EXPECT_NEAR(seen.b, expected.b, tolerance) << what;
    }

    /// A dealt card shows its picture at full strength inside the cut-out and dimmed outside it.
    void checkDealtCards();
    /// A tray piece shows the picture inside its outline only.
    void checkTrayPieces();
    /// A completed piece's picture lines up with its card's picture.
    void checkCompletedPiece();

    std::optional<std::string> display_;
    std::map<std::string, Image> pictures_;
    TempDir temp_;
    std::vector<Sprite> cards_;
    std::vector<Sprite> pieces_;
};

void PairBoardTest::checkDealtCards() {
    const Image screen = shot("board.png");
    const Rgb backdrop = screenAt(screen, 512, 690);  // above the row, below the buttons: the backdrop alone
    const Image& card = pictures_.at("FlashCard_1.png");
    const Image& cut = pictures_.at("FlashCardCut_2.png");
    int inside = 0;
    int outside = 0;
    for (const Sprite& dealt : cards_) {
        const Image picture = objectPicture(dealt.tag);
        // Card-local points (origin bottom-left, 200 x 200); the picture is centred, the cut-out's right edge
        // on the card's right edge.
        for (int y = 30; y <= 170; y += 7) {
            for (int x = 30; x <= 170; x += 7) {
                const int px = x - 25;  // in the 150 x 150 picture
                const int py = y - 25;
                const int cx = x - 44;  // in the 156 x 200 cut-out
                if (!flatAround(picture, px, py) || !flatAround(card, x, y)) {
                    continue;
                }
                const Rgb seen =
                    screenAt(screen, dealt.x - 100 + static_cast<float>(x), dealt.y - 100 + static_cast<float>(y));
                const Rgb full = rgbOf(pictureAt(picture, px, py));
                const std::string where =
                    "card " + std::to_string(dealt.tag) + " at " + std::to_string(x) + "," + std::to_string(y);
                if (flatAround(cut, cx, y)) {
                    expectNear(seen, full, 16, "inside the cut-out, " + where);
                    ++inside;
                } else if (clearAround(cut, cx, y)) {
                    const Rgb dimmedCard = over(rgbOf(pictureAt(card, x, y)), kDimmed, backdrop);
                    expectNear(seen, over(full, kDimmed, dimmedCard), 16, "outside the cut-out, " + where);
                    ++outside;
                }
            }
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 5);
}

void PairBoardTest::checkTrayPieces() {
    const Image screen = shot("board.png");
    const Rgb panel = screenAt(screen, 512, 300);  // the tray panel between the pieces and the row
    const Image& outline = pictures_.at("FlashCardCut_1.png");
    int inside = 0;
    int notch = 0;
    for (const Sprite& piece : pieces_) {
        const Image picture = objectPicture(piece.tag);
        // Piece-local points (100 x 200); the picture is centred on (100, 100), so its left half shows.
        for (int y = 10; y <= 190; y += 6) {
            for (int x = 4; x <= 96; x += 6) {
                const Rgb seen =
                    screenAt(screen, piece.x - 50 + static_cast<float>(x), piece.y - 100 + static_cast<float>(y));
                if (clearAround(outline, x, y)) {
                    expectNear(seen, panel, 16, "in the piece's notch");
                    ++notch;
                } else if (flatAround(outline, x, y) && flatAround(picture, x - 25, y - 25)) {
                    expectNear(seen, rgbOf(pictureAt(picture, x - 25, y - 25)), 16,
                               "inside piece " + std::to_string(piece.tag));
                    ++inside;
                }
            }
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_GT(notch, 5);
}

void PairBoardTest::checkCompletedPiece() {
    const Sprite& piece = pieces_.front();
    int own = -1;
    for (std::size_t k = 0; k < cards_.size(); ++k) {
        if (cards_[k].tag == piece.tag) {
            own = static_cast<int>(k);
        }
    }
    ASSERT_GE(own, 0);
    const Image screen = shot("over" + std::to_string(own) + ".png");

    const Sprite& card = cards_[static_cast<std::size_t>(own)];
    const Image picture = objectPicture(piece.tag);
    const Image& outline = pictures_.at("FlashCardCut_1.png");
    int sampled = 0;
    int lined = 0;
    // The piece rests on the card's left half: its local (x, y) is the card's local (x, y).
    for (int y = 30; y <= 170; y += 5) {
        for (int x = 30; x <= 96; x += 5) {
            if (!flatAround(outline, x, y) || !flatAround(picture, x - 25, y - 25)) {
                continue;
            }
            const Rgb seen =
                screenAt(screen, card.x - 100 + static_cast<float>(x), card.y - 100 + static_cast<float>(y));
            const Rgb expected = rgbOf(pictureAt(picture, x - 25, y - 25));
            ++sampled;
            lined += std::abs(seen.r - expected.r) <= 20 && std::abs(seen.g - expected.g) <= 20 &&
                             std::abs(seen.b - expected.b) <= 20
                         ? 1
                         : 0;
        }
    }
    // The completion's sparkle throws stars over the card: a few points may be covered by one.
    EXPECT_GT(sampled, 10);
    EXPECT_GE(lined * 10, sampled * 8) << lined << " of " << sampled << " points show the card's picture";
}

// One run of the program (its script plays in real time, about 23 s) serves the three looks.
TEST_F(PairBoardTest, DealtCardsTrayPiecesAndACompletedPieceLookRight) {
    {
        SCOPED_TRACE("dealt cards");
        checkDealtCards();
    }
    {
        SCOPED_TRACE("tray pieces");
        checkTrayPieces();
    }
    {
        SCOPED_TRACE("completed piece");
        checkCompletedPiece();
    }
}

}  // namespace
}  // namespace visual
