// What the C++ library of the web build's compiler (libc++ 13, as Debian's emscripten ships it)
// lacks of what the game uses: std::bit_cast and to_chars / from_chars for floating point.
// (<coroutine> comes from include/coroutine beside this file.) The web build puts this header
// in front of every C++ file; on the desktop only its test includes it.
//
// Floats are written as the desktop's library writes them, to the byte: the shortest digits that
// read back as the same value, in plain or exponent form, whichever is shorter (plain on a tie),
// the exponent with a sign and at least two digits. The traces of a run are compared byte for
// byte across builds, so this is not a matter of taste.
#pragma once

#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace gelmo::compat {

template <class T>
inline T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The shortest decimal digits of a finite, positive value and its decimal exponent (the value is
// 0.d1d2d3... x 10^(exponent+1), i.e. d1.d2d3... x 10^exponent). Returns the digit count.
template <class T>
int ShortestDigits(T value, char (&digits)[24], int& exponent) {
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  char text[48];
  for (int n = 1; n <= kMaxDigits; ++n) {
    std::snprintf(text, sizeof text, "%.*e", n - 1, double(value));
    if (ReadBack<T>(text) != value) {
      // The nearest n digits miss; next to them (a step up or down in the last digit) another
      // n-digit number may still read back the same, where the gap below a power of two is
      // half the gap above it.
      bool found = false;
      for (int step : {1, -1}) {
        char* e = std::strchr(text, 'e');
        char trial[48];
        std::memcpy(trial, text, sizeof text);
        // Step the digit string (d.ddd) by one unit in its last place.
        int last = int(e - text) - 1;
        int i = last;
        bool carry = true;
        while (carry && i >= 0) {
          if (trial[i] == '.') {
            --i;
            continue;
          }
          if (step > 0) {
            if (trial[i] == '9') {
              trial[i] = '0';
              --i;
            } else {
              ++trial[i];
              carry = false;
            }
          } else {
            if (trial[i] == '0') {
              trial[i] = '9';
              --i;
            } else {
              --trial[i];
              carry = false;
            }
          }
        }
        if (carry || trial[0] == '0') continue;  // rolled over a power of ten: not n digits
        if (ReadBack<T>(trial) == value) {
          std::memcpy(text, trial, sizeof text);
          found = true;
          break;
        }
      }
      if (!found) continue;
    }
    // text is d[.ddd]e[+-]XX
    int count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') digits[count++] = *p;
    exponent = std::atoi(p + 1);
    while (count > 1 && digits[count - 1] == '0') --count;
    return count;
  }
  return 0;  // not reached for a finite value
}

template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value) {
  char out[64];
  int length = 0;
  if (std::signbit(value)) {
    out[length++] = '-';
    value = -value;
  }
  if (value != value) {  // NaN, as the desktop writes it
    std::memcpy(out + length, "nan", 3);
    length += 3;
  } else if (value == std::numeric_limits<T>::infinity()) {
    std::memcpy(out + length, "inf", 3);
    length += 3;
  } else if (value == 0) {
    out[length++] = '0';
  } else {
    char digits[24];
    int exponent = 0;
    const int n = ShortestDigits(value, digits, exponent);
    // Exponent form: d[.ddd]e+XX
    char sci[40];
    int s = 0;
    sci[s++] = digits[0];
    if (n > 1) {
      sci[s++] = '.';
      for (int i = 1; i < n; ++i) sci[s++] = digits[i];
    }
    s += std::snprintf(sci + s, sizeof sci - size_t(s), "e%c%02d", exponent < 0 ? '-' : '+',
                       exponent < 0 ? -exponent : exponent);
    // Plain form.
    char plain[400];
    int f = 0;
    if (exponent >= n - 1) {
      // A whole number is written with all of its own digits, not the shortest digits padded
      // with zeros.
      f = std::snprintf(plain, sizeof plain, "%.0f", double(value));
    } else if (exponent >= 0) {
      for (int i = 0; i < n; ++i) {
        plain[f++] = digits[i];
        if (i == exponent) plain[f++] = '.';
      }
    } else {
      plain[f++] = '0';
      plain[f++] = '.';
      for (int i = 0; i < -exponent - 1 && f < int(sizeof plain) - 24; ++i) plain[f++] = '0';
      for (int i = 0; i < n; ++i) plain[f++] = digits[i];
    }
    const char* pick = f <= s ? plain : sci;
    const int size = f <= s ? f : s;
    if (size_t(size) > sizeof out - size_t(length)) return {last, std::errc::value_too_large};
    std::memcpy(out + length, pick, size_t(size));
    length += size;
  }
  if (last - first < length) return {last, std::errc::value_too_large};
  std::memcpy(first, out, size_t(length));
  return {first + length, std::errc()};
}

// std::from_chars in its general format: an optional '-', digits with an optional point and an
// optional exponent, or inf / infinity / nan; no leading space, '+' or hexadecimal prefix.
template <class T>
std::from_chars_result ParseFloating(const char* first, const char* last, T& value) {
  auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  auto starts = [&](const char* p, const char* word) {
    for (; *word; ++word, ++p)
      if (p == last || lower(*p) != *word) return false;
    return true;
  };
  const char* p = first;
  bool negative = false;
  if (p != last && *p == '-') {
    negative = true;
    ++p;
  }
  if (starts(p, "inf")) {
    const char* end = starts(p, "infinity") ? p + 8 : p + 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {end, std::errc()};
  }
  if (starts(p, "nan")) {
    const char* end = p + 3;
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {end, std::errc()};
  }
  int digitCount = 0;
  while (p != last && *p >= '0' && *p <= '9') ++p, ++digitCount;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && *p >= '0' && *p <= '9') ++p, ++digitCount;
  }
  if (digitCount == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && *q >= '0' && *q <= '9') {
      while (q != last && *q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  // strtod reads up to a NUL: copy the accepted span (a small buffer for the usual lengths).
  const size_t size = size_t(p - first);
  char small[128];
  char* text = size < sizeof small ? small : static_cast<char*>(std::malloc(size + 1));
  if (!text) return {first, std::errc::not_enough_memory};
  std::memcpy(text, first, size);
  text[size] = '\0';
  errno = 0;
  T result = ReadBack<T>(text);
  const bool range = errno == ERANGE;
  if (text != small) std::free(text);
  if (range && (result == 0 || result == std::numeric_limits<T>::infinity() ||
                result == -std::numeric_limits<T>::infinity()))
    return {p, std::errc::result_out_of_range};
  value = result;
  return {p, std::errc()};
}

}  // namespace gelmo::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, float value) {
  return gelmo::compat::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return gelmo::compat::ShortestChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return gelmo::compat::ParseFloating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return gelmo::compat::ParseFloating(first, last, value);
}

}  // namespace std
#endif
