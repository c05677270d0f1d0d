// The desktop host's check of Mesa's shader cache folder: where the folder is, and what makes it unwritable.

#include "desktop/shader_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "tests/visual/fixtures.h"

namespace visual {
namespace {

/// An environment of the given variables only.
desktop::EnvLookup environment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it != vars.end() ? it->second.c_str() : nullptr;
    };
}

TEST(ShaderCache, TheFolderIsMesasOwnChoiceFromTheEnvironment) {
    EXPECT_EQ(desktop::shaderCacheFolder(environment({{"HOME", "/home/a"}})), "/home/a/.cache/mesa_shader_cache");
    EXPECT_EQ(desktop::shaderCacheFolder(environment({{"HOME", "/home/a"}, {"XDG_CACHE_HOME", "/c"}})),
              "/c/mesa_shader_cache");
    EXPECT_EQ(desktop::shaderCacheFolder(
                  environment({{"HOME", "/home/a"}, {"XDG_CACHE_HOME", "/c"}, {"MESA_SHADER_CACHE_DIR", "/m"}})),
              "/m");
    EXPECT_EQ(desktop::shaderCacheFolder(environment({{"HOME", ""}})), "");
}

TEST(ShaderCache, AFolderThatCannotHoldTheCacheIsFound) {
    TempDir temp;
    const std::filesystem::path file = temp.path() / "home-is-a-file";
    std::ofstream(file) << "not a folder";
    const std::string below = (file / ".cache/mesa_shader_cache").string();
    EXPECT_EQ(desktop::shaderCacheProblem(below, 0), file.string() + " is not a folder");
    EXPECT_EQ(desktop::shaderCacheProblem(file.string(), 0), "is not a folder");

    // A folder that does not exist yet is judged by the nearest one above it.
    const std::string fresh = (temp.path() / "new/.cache/mesa_shader_cache").string();
    EXPECT_EQ(desktop::shaderCacheProblem(fresh, 0), std::nullopt);
    // Standing in for a full disk: more free room asked for than any disk has.
    const auto full = desktop::shaderCacheProblem(fresh, std::numeric_limits<std::uint64_t>::max());
    ASSERT_TRUE(full);
    EXPECT_NE(full->find("MiB free, under the"), std::string::npos) << *full;
    const std::filesystem::path locked = temp.path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {  // the superuser writes into any folder
        EXPECT_EQ(desktop::shaderCacheProblem((locked / "mesa_shader_cache").string(), 0), "cannot be written");
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(desktop::shaderCacheProblem("", 0), std::nullopt) << "no folder at all: Mesa keeps no cache";
}

}  // namespace
}  // namespace visual
