#pragma once
// Folders whose files must outlast the program where the platform's files do not by themselves: the page's
// files live in memory, so a keeper copies each change of a kept folder into the browser's own storage and says
// when that failed. On a disk the files last as they are, and the keeper does nothing.

#include <memory>
#include <string>

namespace engine {

/// Keeps the files of some folders beyond the program's run. The base keeper keeps nothing itself (the disk does).
class FolderKeeper {
public:
    virtual ~FolderKeeper() = default;
    /// Empty when files written to `folder` can be kept; otherwise a plain sentence saying why they cannot.
    [[nodiscard]] virtual std::string refusal(const std::string& folder) const;
    /// File `name` of `folder` was just written whole or removed: the change is to be kept.
    virtual void changed(const std::string& folder, const std::string& name);
    /// A plain sentence when keeping a change of `folder` failed since the last call, after which the folder holds
    /// again what was last kept; empty when nothing was lost. Each loss is told once.
    virtual std::string takeLostChange(const std::string& folder);
};

/// The process-wide keeper (one that leaves files to the disk until a host installs another).
FolderKeeper& folderKeeper();
/// Installs a keeper (null puts back the one that does nothing); returns the previous one.
std::unique_ptr<FolderKeeper> setFolderKeeper(std::unique_ptr<FolderKeeper> keeper);

}  // namespace engine
