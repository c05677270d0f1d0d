#pragma once
// The asset root: files are found by bare name under one folder that the host gives to the engine.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

void setAssetRoot(const std::string& folder);
[[nodiscard]] const std::string& assetRoot();
/// The full path of a bare asset name, or nullopt if the name is not a bare file name (no '/', '\\', "..").
[[nodiscard]] std::optional<std::string> assetPath(const std::string& fileName);
/// The file's bytes, or nullopt if it is missing, unreadable, not a plain file or not a bare name. Logs nothing.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readAsset(const std::string& fileName);
/// The bytes of the plain file at the full path `path`, or nullopt if it is missing, unreadable or not a plain
/// file. Logs nothing and calls no hook; safe on any thread.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readPlainFile(const std::string& path);
/// Tells the read hook (if any) that the asset `fileName` is being read; readAsset does it itself, and so does
/// the texture cache for a picture whose file was read ahead on a worker thread.
void noteAssetRead(const std::string& fileName);
/// Why readAsset gave nothing for `fileName`, for a log line: "is missing", "is a directory, not a file",
/// "is not a plain file" or "cannot be read".
[[nodiscard]] std::string whyUnreadable(const std::string& fileName);
/// Called with the bare name of every asset read through readAsset (found or not); tests use it to list what
/// a screen loads. An empty hook (the default) turns it off.
void setAssetReadHook(std::function<void(const std::string&)> hook);

/// What a host whose files arrive while the game runs (the web page downloads behind the title) says of a file
/// before the game reads it.
struct AssetNotice {
    enum class State : std::uint8_t {
        InPlace,   // read it now (also every file of a host that sets no check, and files it does not know)
        OnItsWay,  // announced, not arrived yet: the host tells the texture cache when it does (arrived())
        Lost,      // announced, but it could not be had; the host has said so in one log line already
    };
    State state = State::InPlace;
    int width = 0;  // a picture's size in pixels when the host knows it, else 0
    int height = 0;
};
/// Sets the host's check (an empty one, the default, means every file is in place). Asking the check about a
/// file on its way is also a request for it: the host fetches it before the others.
void setAssetNoticeCheck(std::function<AssetNotice(const std::string&)> check);
/// The host's word on `fileName`.
[[nodiscard]] AssetNotice assetNotice(const std::string& fileName);

}  // namespace engine
