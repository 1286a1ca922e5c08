/*
 * Turns arbitrary bytes into printable ASCII one byte at a time, through one escaper that both
 * public functions share.
 */
#include "platform/quote.hpp"

namespace gelmo {
namespace {

void Append(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  // `c` is unsigned, so byte 0xe9 arrives as 233 and its two halves index kHex within 0..15,
  // giving \xe9.
  if (c < 0x20 || c > 0x7e) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
    return;
  }
  out += static_cast<char>(c);
}

}  // namespace

std::string QuoteBytes(std::string_view bytes, std::size_t maxBytes) {
  // The limit counts input bytes before escaping: 60 zero bytes still become 240 characters.
  const bool cut = bytes.size() > maxBytes;
  if (cut) bytes = bytes.substr(0, maxBytes);
  std::string out = "\"";
  for (char c : bytes) Append(out, static_cast<unsigned char>(c));
  if (cut) out += "...";
  out += '"';
  return out;
}

std::string EscapeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) Append(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace gelmo
