// The asset root and reading files by bare name under it.

#include "engine/assets.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {
std::string& rootSlot() {
    static std::string root;
    return root;
}
}  // namespace

void setAssetRoot(const std::string& folder) {
    rootSlot() = folder;
}

const std::string& assetRoot() {
    return rootSlot();
}

std::optional<std::string> assetPath(const std::string& fileName) {
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.find("..") != std::string::npos || fileName.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const std::string& root = rootSlot();
    if (root.empty()) {
        return fileName;
    }
    return root.back() == '/' ? root + fileName : root + "/" + fileName;
}

std::optional<std::vector<std::uint8_t>> readAsset(const std::string& fileName) {
    const auto path = assetPath(fileName);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
