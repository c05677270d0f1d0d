// The content pack's pictures and picture scales, read once.

#include "pack_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "asset_names.h"

namespace content {

// Loads each picture on its first request and parses the scale list once, then hands out
// references to the kept results. A failed load is kept too, so callers check ok().
const Picture& packPicture(const std::string& name) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        // std::map never moves its entries, so references handed out earlier survive later
        // insertions.
        it = cache.emplace(name, loadPicture(assetPath(name))).first;
    }
    return it->second;
}

const engine::PictureScales& packPictureScales() {
    static const engine::PictureScales list = [] {
        std::ifstream in(assetPath(engine::PictureScales::kFileName), std::ios::binary);
        std::vector<std::string> problems;
        engine::PictureScales read = engine::PictureScales::parse(
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, problems);
        // The message is evaluated only on failure, so front() never meets an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        return read;
    }();
    return list;
}

}  // namespace content
