// The web build's stand-ins for floating-point to_chars / from_chars must write and read exactly
// what the desktop's library does: a run's trace is compared byte for byte across the builds.
// On the desktop they are checked against the real library; in the web build the table of
// known texts still holds them to the desktop's bytes.
#include "platform/web/libcxx_compat.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using gelmo::compat::ParseFloating;
using gelmo::compat::ShortestChars;

template <class T>
std::string Stand(T value) {
  char buffer[64];
  auto [end, ec] = ShortestChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, end);
}

template <class T>
std::string Library(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, end);
}

TEST(LibcxxCompat, FloatsAsTheDesktopWritesThem) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {100.0f, "100"},
      {1e10f, "1e+10"},
      {123456.0f, "123456"},
      {1234567.0f, "1234567"},
      {1e-5f, "1e-05"},
      {0.001f, "0.001"},
      {1.5e-7f, "1.5e-07"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {16777216.0f, "16777216"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {1e6f, "1e+06"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Stand(c.value), c.text) << c.text;
    EXPECT_EQ(Library(c.value), c.text) << c.text;
  }
}

TEST(LibcxxCompat, DoublesAsTheDesktopWritesThem) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1e21, "1e+21"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {123.456, "123.456"},
      {0.016666666666666666, "0.016666666666666666"},
      {2.0, "2"},
      {1e15, "1e+15"},
      {123456789012.0, "123456789012"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Stand(c.value), c.text) << c.text;
    EXPECT_EQ(Library(c.value), c.text) << c.text;
  }
}

// Random bit patterns cover every exponent, the powers of two (whose gap below is half the gap
// above) and the values next to them.
TEST(LibcxxCompat, RandomValuesMatchTheLibrary) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 30000; ++i) {
    float f = std::bit_cast<float>(uint32_t(random()));
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(Stand(f), Library(f)) << std::bit_cast<uint32_t>(f);
    float g = std::bit_cast<float>(uint32_t(random() & 0xff800000u) | uint32_t(random() & 3));
    if (std::isfinite(g)) {
      ASSERT_EQ(Stand(g), Library(g)) << std::bit_cast<uint32_t>(g);
    }
  }
  for (int i = 0; i < 10000; ++i) {
    double d = std::bit_cast<double>(uint64_t(random()));
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(Stand(d), Library(d)) << std::bit_cast<uint64_t>(d);
  }
  std::uniform_real_distribution<float> game(-2000.0f, 2000.0f);
  for (int i = 0; i < 20000; ++i) {
    float f = game(random);
    ASSERT_EQ(Stand(f), Library(f));
  }
}

TEST(LibcxxCompat, TooSmallABufferIsRefused) {
  char buffer[3];
  auto result = ShortestChars(buffer, buffer + sizeof buffer, 0.125f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

// Reads `text` both ways as a T: the same end, the same error, the same value, and a failed
// read leaves the value alone.
template <class T>
void ReadsAlike(const char* text) {
  const char* end = text + std::strlen(text);
  T mine = 99, theirs = 99;
  auto a = ParseFloating(text, end, mine);
  auto b = std::from_chars(text, end, theirs);
  EXPECT_EQ(a.ec, b.ec) << text;
  EXPECT_EQ(a.ptr - text, b.ptr - text) << text;
  if (a.ec == std::errc() && !std::isnan(theirs)) {
    EXPECT_EQ(mine, theirs) << text;
  }
  if (a.ec != std::errc()) {
    EXPECT_EQ(mine, T(99)) << text << ": a failed read leaves the value";
  }
}

TEST(LibcxxCompat, ReadsWhatTheLibraryReads) {
  const char* texts[] = {"2.5", "-0.125", "1e10",      "1E-5", "7.",      ".5",    "12abc",  "3e",
                         "3e+", "inf",    "-Infinity", "nan",  "nan(x1)", "1e400", "1e-400", "+1",
                         " 1",  "0x10",   "-",         "",     "abc",     "1.5e3x"};
  for (const char* text : texts) {
    ReadsAlike<double>(text);
    ReadsAlike<float>(text);
  }
}

}  // namespace
