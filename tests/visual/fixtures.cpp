/*
 * Makes the input files for picture tests and reads saved PNGs back for pixel checks. A test
 * creates a temporary folder, has the pictures and a font written into it, and later loads a PNG
 * into an Image to query single pixels. Written and read pictures share one layout: four bytes per
 * pixel, rows from the top, no padding. The folder must outlive the use of its files, since its
 * destructor deletes them.
 */
#include "tests/visual/fixtures.h"

// The PNG reader and writer are compiled here, private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <array>
#include <random>

namespace visual {

Image::Pixel Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        // No byte can be -1, so a lookup outside the picture differs from every real colour.
        return {-1, -1, -1, -1};
    }
    // In an 80 wide picture, pixel (41, 2) starts at byte (2 * 80 + 41) * 4 = 804.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TempDir::TempDir() {
    std::random_device seed;
    // The process id and a random number keep the folders of test programs running side by side
    // apart.
    path_ = std::filesystem::temp_directory_path() /
            ("pomvilla-visual-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure without a filesystem exception, which must not
    // escape a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

void writePicture(const std::filesystem::path& file, int w, int h, auto&& colourAt) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::array<std::uint8_t, 4> c = colourAt(x, y);
            std::copy(c.begin(), c.end(), px.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
        }
    }
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

}  // namespace

void writeTestPictures(const std::filesystem::path& folder) {
    writePicture(folder / "halves.png", 80, 40, [](int x, int /*y*/) {
        return x < 40 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    writePicture(folder / "white.png", 40, 40, [](int /*x*/, int /*y*/) {
        return std::array<std::uint8_t, 4>{255, 255, 255, 255};
    });
    writePicture(folder / "disc.png", 64, 64, [](int x, int y) {
        // The half moves the sample to the pixel's centre, which makes the disc symmetric about
        // 32. In row 32, x = 4 gives 27.5² + 0.5² = 756.5, within 784, while x = 3 gives 812.5, so
        // the disc spans columns 4 to 59.
        const double dx = x + 0.5 - 32.0;
        const double dy = y + 0.5 - 32.0;
        const bool inside = dx * dx + dy * dy <= 28.0 * 28.0;
        return std::array<std::uint8_t, 4>{255, 0, 0, static_cast<std::uint8_t>(inside ? 255 : 0)};
    });
}

bool writeTestFont(const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> candidates{
        std::filesystem::path(POMVILLA_ASSET_DIR) / "NumberFont.ttf",
        std::filesystem::path(POMVILLA_ASSET_DIR) / "SplashFont.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // Tried in order; a candidate that is missing or cannot be copied just leads to the next.
    for (const auto& font : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(font, ec) &&
            std::filesystem::copy_file(font, folder / "font.ttf", std::filesystem::copy_options::overwrite_existing,
                                       ec)) {
            return true;
        }
    }
    return false;
}

std::optional<Image> readPng(const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        return std::nullopt;
    }
    // The pixels are copied because the decoder's buffer is freed next.
    Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace visual
