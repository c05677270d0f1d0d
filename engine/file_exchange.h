#pragma once
// Handing a file to the person and taking one from them, where the platform has a way of its own: the page
// offers a download and opens the browser's file picker. Elsewhere there is none (folders serve instead).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/file_store.h"

namespace engine {

/// The platform's download and file picker. The base exchange has neither.
class FileExchange {
public:
    virtual ~FileExchange() = default;
    /// True when offer() and pick() work here.
    [[nodiscard]] virtual bool available() const;
    /// Hands `bytes` to the person as a file named `name` to keep. Empty when handed over, else a sentence.
    virtual std::string offer(const std::string& name, std::span<const std::uint8_t> bytes);
    /// Asks the person to choose one file (the picker shows files of type `accept`, such as ".zip"). The choice
    /// comes later through picked(); a file over `maxBytes` is refused unread.
    virtual void pick(const std::string& accept, std::size_t maxBytes);
    /// The file chosen since pick(), once: its bytes, or a plain sentence why it could not be read. Nothing while
    /// no choice has been made (a picker closed without a choice never gives one).
    virtual std::optional<StoredFile> picked();
};

/// The process-wide exchange (one with neither a download nor a picker until a host installs another).
FileExchange& fileExchange();
/// Installs an exchange (null puts back the one without either); returns the previous one.
std::unique_ptr<FileExchange> setFileExchange(std::unique_ptr<FileExchange> exchange);

}  // namespace engine
