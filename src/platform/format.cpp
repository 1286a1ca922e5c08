/*
 * Turns numbers into text and fills numbered placeholders without using the locale. Composite is a
 * wrapper around CompositeInto, which scans the format once and copies whatever is not a valid
 * placeholder unchanged.
 */
#include "platform/format.hpp"

#include <charconv>

namespace gelmo {

std::string Format::Decimal(long long value) {
  return std::to_string(value);
}

std::string Format::Float(float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string Format::Pattern(long long value, std::string_view zeros) {
  bool negative = value < 0;
  // Negating as unsigned also gives the right magnitude for the smallest long long, whose positive
  // value does not fit the signed type.
  unsigned long long mag = negative ? 0ull - static_cast<unsigned long long>(value) : value;
  std::string digits = std::to_string(mag);
  // Only the pattern's length counts, and the sign comes on top: -7 with "000" gives "-007".
  if (digits.size() < zeros.size()) digits.insert(0, zeros.size() - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string Format::Composite(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  CompositeInto(out, format, args);
  return out;
}

void Format::CompositeInto(std::string& out, std::string_view format,
                           std::initializer_list<std::string_view> args) {
  const std::string_view* a = args.begin();
  const size_t count = args.size();
  // Neither the format nor the arguments may view the text in out, which is cleared before they
  // are read.
  out.clear();
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      size_t close = format.find('}', i);
      size_t index = 0;
      bool ok = close != std::string_view::npos && close > i + 1;
      for (size_t j = i + 1; ok && j < close; ++j) {
        if (format[j] < '0' || format[j] > '9') ok = false;
        else index = index * 10 + size_t(format[j] - '0');
      }
      // With two arguments, "{1}" becomes the second, while "{5}" and "{}" stay as written: only
      // the brace is copied here and the loop carries on behind it.
      if (ok && index < count) {
        out += a[index];
        i = close;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
}

}  // namespace gelmo
