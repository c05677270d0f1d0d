// The process-wide folder keeper; on a disk there is nothing to do.

#include "engine/kept_folders.h"

namespace engine {

std::string FolderKeeper::refusal(const std::string& /*folder*/) const {
    return {};
}

void FolderKeeper::changed(const std::string& /*folder*/, const std::string& /*name*/) {}

std::string FolderKeeper::takeLostChange(const std::string& /*folder*/) {
    return {};
}

namespace {

std::unique_ptr<FolderKeeper>& slot() {
    static std::unique_ptr<FolderKeeper> keeper = std::make_unique<FolderKeeper>();
    return keeper;
}

}  // namespace

FolderKeeper& folderKeeper() {
    return *slot();
}

std::unique_ptr<FolderKeeper> setFolderKeeper(std::unique_ptr<FolderKeeper> keeper) {
    if (!keeper) {
        keeper = std::make_unique<FolderKeeper>();
    }
    std::unique_ptr<FolderKeeper> previous = std::move(slot());
    slot() = std::move(keeper);
    return previous;
}

}  // namespace engine
