// Forwards the kept folder's changes to the page's storage and words what the page says back.

#include "engine/backends/web_storage.h"

// The page's side (web_storage.js, linked as a JavaScript library).
extern "C" {
void pomvilla_storage_open(const char* folder);
int pomvilla_storage_state();
void pomvilla_storage_changed(const char* name);
int pomvilla_storage_take_lost();
}

namespace engine {

namespace {

/// What pomvilla_storage_state and pomvilla_storage_take_lost answer.
constexpr int kUnavailable = 2;
constexpr int kLostFull = 1;

}  // namespace

BrowserFolderKeeper::BrowserFolderKeeper(std::string folder) : folder_(std::move(folder)) {
    pomvilla_storage_open(folder_.c_str());
}

std::string BrowserFolderKeeper::refusal(const std::string& folder) const {
    if (folder != folder_ || pomvilla_storage_state() != kUnavailable) {
        return {};
    }
    return "This browser does not let the game keep recordings (a private window keeps none), so this one was "
           "not kept.";
}

void BrowserFolderKeeper::changed(const std::string& folder, const std::string& name) {
    if (folder == folder_) {
        pomvilla_storage_changed(name.c_str());
    }
}

std::string BrowserFolderKeeper::takeLostChange(const std::string& folder) {
    if (folder != folder_) {
        return {};
    }
    switch (pomvilla_storage_take_lost()) {
        case 0:
            return {};
        case kLostFull:
            return "The browser's storage for this game is full, so the last recording was not kept. The previous "
                   "one is still there.";
        default:
            return "The browser did not allow the last recording to be stored. The previous one is still there.";
    }
}

}  // namespace engine
