#pragma once
// The page's file exchange (web_files.js holds the page's side): a download to hand a file over, the browser's
// file picker to take one.

#include "engine/file_exchange.h"

namespace engine {

/// Downloads and the file picker of the page the game runs in.
class WebFileExchange final : public FileExchange {
public:
    [[nodiscard]] bool available() const override { return true; }
    std::string offer(const std::string& name, std::span<const std::uint8_t> bytes) override;
    void pick(const std::string& accept, std::size_t maxBytes) override;
    std::optional<StoredFile> picked() override;
};

}  // namespace engine
