#pragma once
// Quoting untrusted words in log and error lines so that each line stays one short printable line.

#include <string>
#include <string_view>

namespace engine {

/// A word as an error line quotes it: in double quotes, cut to 40 bytes (with "..."), never inside a UTF-8
/// character, with control bytes, quotes and backslashes written as \xNN so the line stays one printable line.
std::string quotedExcerpt(std::string_view word);

}  // namespace engine
