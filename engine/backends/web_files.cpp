// Forwards downloads and picks to the page and reads a picked file into the game's memory.

#include "engine/backends/web_files.h"

// The page's side (web_files.js, linked as a JavaScript library).
extern "C" {
int pomvilla_files_offer(const char* name, const std::uint8_t* bytes, std::size_t size);
void pomvilla_files_pick(const char* accept, double maxBytes);
int pomvilla_files_picked_state();
std::size_t pomvilla_files_picked_size();
std::size_t pomvilla_files_take(std::uint8_t* into, std::size_t room);
}

namespace engine {

namespace {

/// What pomvilla_files_picked_state answers.
constexpr int kNone = 0;
constexpr int kRead = 1;
constexpr int kTooLarge = 2;

}  // namespace

// Turns the page's 0 into a sentence for the player; an empty string means the page accepted the
// file.
std::string WebFileExchange::offer(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (pomvilla_files_offer(name.c_str(), bytes.data(), bytes.size()) == 0) {
        return "The browser did not take the file to download.";
    }
    return {};
}

void WebFileExchange::pick(const std::string& accept, std::size_t maxBytes) {
    // A double holds whole numbers exactly up to 2^53, so a limit within that range reaches the
    // page unchanged.
    pomvilla_files_pick(accept.c_str(), static_cast<double>(maxBytes));
}

std::optional<StoredFile> WebFileExchange::picked() {
    // Read once, so the branch taken and the sentence chosen below rest on the same answer.
    const int state = pomvilla_files_picked_state();
    if (state == kNone) {
        return std::nullopt;
    }
    StoredFile file;
    if (state == kRead) {
        file.bytes.resize(pomvilla_files_picked_size());
        // The first resize makes room and this one trims to the count the page reports: with room
        // for 1000 bytes and 990 taken, 990 remain.
        file.bytes.resize(pomvilla_files_take(file.bytes.data(), file.bytes.size()));
        return file;
    }
    (void)pomvilla_files_take(nullptr, 0);
    // Any state other than none, read or too large gets the general sentence, and bytes stays
    // empty.
    file.error = state == kTooLarge ? "The file is too large to be an export of recordings. Nothing was imported."
                                    : "The file could not be read. Nothing was imported.";
    return file;
}

}  // namespace engine
