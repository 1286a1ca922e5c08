// Number formatting as the game's texts need it: plain decimal, zero-padded patterns such
// as "000000", and composite formats with numbered placeholders "{0}", "{1}".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gelmo {

class Format {
 public:
  static std::string Decimal(long long value);
  // Shortest text that reads back as the same float ("2.5", "1", "0.1").
  static std::string Float(float value);
  // Each '0' of the pattern is a digit: leading zeros are added up to the pattern's length,
  // a longer number is shown in full; a negative number keeps its sign in front.
  static std::string Pattern(long long value, std::string_view zeros);
  // "{n}" is replaced by args[n]; "{{" and "}}" are literal braces; an unknown index is left as it is.
  static std::string Composite(std::string_view format, std::initializer_list<std::string_view> args);
  // The same into `out`, reusing its storage: a label refreshed every frame allocates nothing.
  static void CompositeInto(std::string& out, std::string_view format,
                            std::initializer_list<std::string_view> args);
};

}  // namespace gelmo
