#pragma once
// The page's folder keeper: one folder of the module's (in-memory) file system kept in the site's IndexedDB
// (web_storage.js), so a grown-up's takes and the voices switch are there on the next visit and after the page
// updates. The same file store code writes the folder as on a disk; each change is then copied to the database.

#include <string>

#include "engine/kept_folders.h"

namespace engine {

/// Keeps `folder` in the browser's storage for the site. Opening starts reading the stored files into the
/// folder; the page's loader waits for that before the game starts.
class BrowserFolderKeeper final : public FolderKeeper {
public:
    explicit BrowserFolderKeeper(std::string folder);

    [[nodiscard]] std::string refusal(const std::string& folder) const override;
    void changed(const std::string& folder, const std::string& name) override;
    std::string takeLostChange(const std::string& folder) override;

private:
    std::string folder_;
};

}  // namespace engine
