#pragma once
// Fixture files for the visual and audio tests, written into a fresh temporary asset folder, and reading back
// the PNGs the hosts save.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace visual {

/// An RGBA8 picture, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    struct Pixel {
        int r = 0;
        int g = 0;
        int b = 0;
        int a = 0;
    };
    /// The pixel at window position (x, y), y down.
    [[nodiscard]] Pixel at(int x, int y) const;
};

/// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&&) = delete;
    TempDir& operator=(TempDir&&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Writes the test pictures: "halves.png" (80 x 40, left half red, right half blue), "white.png" (40 x 40 white),
/// "disc.png" (64 x 64 red disc of radius 28, transparent outside).
void writeTestPictures(const std::filesystem::path& folder);
/// Copies a TrueType font to `folder/font.ttf`: the game's own if the repository has one, else a system font.
/// False when none is found.
bool writeTestFont(const std::filesystem::path& folder);

/// Reads a PNG; nullopt if missing or undecodable.
std::optional<Image> readPng(const std::filesystem::path& file);

}  // namespace visual
