#pragma once

#include <string>
#include <vector>

namespace content {

// The file names the game loads, grouped by kind: each numbered scheme over its full range plus the fixed names.
struct AssetNames {
    std::vector<std::string> pictures;  // .png and .jpg
    std::vector<std::string> voices;    // spoken .mp3 (object names, level names, instructions, title, greetings)
    std::vector<std::string> sounds;    // effects and the two music tracks
    std::vector<std::string> fonts;     // .ttf
};

// Builds the complete list from the naming schemes.
AssetNames allAssetNames();

// Full path of an asset in the pack under test.
std::string assetPath(const std::string& name);

}  // namespace content
