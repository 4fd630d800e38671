#pragma once
// Text from outside the program inside a message of ours.
#include <string>
#include <cstddef>
#include <string_view>

namespace engine {

// A token from outside as it is shown in a message: in single quotes, control bytes and quotes
// escaped (\n, \x1b, \'), and cut after `keep` bytes with "... (N bytes)" so a message stays one line.
std::string QuotedToken(std::string_view token, size_t keep = 40);
// The same without the quotes and the length: escaped, and cut with "..." after `keep` bytes.
std::string EscapedText(std::string_view token, size_t keep = 40);

}  // namespace engine
