// The small JSON writers the trace's parts share: keys, numbers as their shortest text that
// reads back the same (std::to_chars, no locale), floats without NaN, infinity or "-0", and
// strings escaped. Everything appends to the caller's line, so a steady frame allocates nothing.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace gelmo::trace_json {

inline void Key(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

template <class T>
void Number(std::string& out, T value) {
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) end = buffer;
  out.append(buffer, end);
}

// Floats as floats (their own shortest text), so a value reads the same in every build.
inline void Float(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";  // JSON has no NaN or infinity
    return;
  }
  if (value == 0) value = 0;  // no "-0"
  Number(out, value);
}

inline void Double(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) value = 0;
  Number(out, value);
}

inline void Bool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

inline void String(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(u));
      out += esc;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace gelmo::trace_json
