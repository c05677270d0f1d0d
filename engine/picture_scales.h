#pragma once
// How many design units one pixel of a picture covers, read from a small list beside the pictures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Design units per pixel of the pictures that are stored at a lower resolution than they are drawn at (a
/// background stored at half size covers two units per pixel). A picture the list does not name covers one.
///
/// The list is plain text, one picture a line: its bare file name and its units per pixel, separated by
/// spaces; blank lines and lines starting with '#' are skipped.
class PictureScales {
public:
    /// The asset file the content pipeline writes the list into.
    static constexpr const char* kFileName = "picture-scales.txt";
    /// The largest units per pixel a line may give; a larger value is refused as a fault in the list.
    static constexpr float kMaxUnitsPerPixel = 16.0F;
    /// The largest list read (the game's is well under 1 KiB); a larger file is refused whole, unread.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} * 1024;

    /// What is wrong with a line that cannot be read.
    enum class ProblemKind : std::uint8_t { NotTwoWords, NotABareName, BadValue };
    /// One line that cannot be read: its kind, and a description naming the line and quoting it.
    struct Problem {
        ProblemKind kind;
        std::string text;
    };

    /// The list in `text`; every line that cannot be read is skipped and described in `problems`.
    static PictureScales parse(const std::string& text, std::vector<Problem>& problems);
    static PictureScales parse(const std::string& text, std::vector<std::string>& problems);
    /// The list in the asset root (none there, or too large: nothing scaled). The first line of each kind of
    /// problem is logged, with a count of the further lines of that kind.
    static PictureScales readFromAssetRoot();

    /// Units per pixel of the picture `fileName` (1 unless the list names it).
    [[nodiscard]] float unitsPerPixel(const std::string& fileName) const;
    [[nodiscard]] bool empty() const { return scales_.empty(); }

private:
    std::unordered_map<std::string, float> scales_;
};

}  // namespace engine
