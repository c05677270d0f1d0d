// The process-wide file exchange; without a platform of its own there is no download and no picker.

#include "engine/file_exchange.h"

namespace engine {

bool FileExchange::available() const {
    return false;
}

std::string FileExchange::offer(const std::string& /*name*/, std::span<const std::uint8_t> /*bytes*/) {
    return "This device cannot hand over a file.";
}

void FileExchange::pick(const std::string& /*accept*/, std::size_t /*maxBytes*/) {}

std::optional<StoredFile> FileExchange::picked() {
    return std::nullopt;
}

namespace {

std::unique_ptr<FileExchange>& slot() {
    static std::unique_ptr<FileExchange> exchange = std::make_unique<FileExchange>();
    return exchange;
}

}  // namespace

FileExchange& fileExchange() {
    return *slot();
}

std::unique_ptr<FileExchange> setFileExchange(std::unique_ptr<FileExchange> exchange) {
    if (!exchange) {
        exchange = std::make_unique<FileExchange>();
    }
    std::unique_ptr<FileExchange> previous = std::move(slot());
    slot() = std::move(exchange);
    return previous;
}

}  // namespace engine
