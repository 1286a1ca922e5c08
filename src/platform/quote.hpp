// Quoting bytes that came from outside (a file, a database, an argument) for a message on one
// line: control bytes, quotes, backslashes and bytes above 0x7e are escaped, so nothing from
// the input can reach the terminal as an escape sequence or a bell, and long input is cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gelmo {

inline constexpr std::size_t kQuotedInputBytes = 60;

// "abc\x1b[0m..." : in double quotes, at most `maxBytes` bytes of the input, then "..." when cut.
std::string QuoteBytes(std::string_view bytes, std::size_t maxBytes = kQuotedInputBytes);

// The same escaping without the quotes and without a cut, for text that is ours but may carry
// input inside it (an SQLite message naming damaged schema text).
std::string EscapeBytes(std::string_view bytes);

}  // namespace gelmo
