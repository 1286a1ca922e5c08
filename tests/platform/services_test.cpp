/*
 * Checks number and text formatting, the seeded random source and the test for web addresses, each
 * apart from the others. Formatting and addresses compare fixed inputs with exact results. The
 * random draws share one generator state, so Seed must come right before any sequence that is to
 * be repeated.
 */
#include "platform/services.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/format.hpp"
#include "platform/random.hpp"

namespace gelmo {
namespace {

TEST(Format, DecimalPatternAndComposite) {
  EXPECT_EQ(Format::Pattern(0, "000000"), "000000");
  EXPECT_EQ(Format::Pattern(1234, "000000"), "001234");
  EXPECT_EQ(Format::Pattern(12345678, "000000"), "12345678");
  EXPECT_EQ(Format::Pattern(-42, "000000"), "-000042");
  EXPECT_EQ(Format::Decimal(1000), "1000");
  EXPECT_EQ(Format::Float(2.5f), "2.5");
  EXPECT_EQ(Format::Float(1.0f), "1");
  EXPECT_EQ(Format::Composite("Extra life ({0})", {"1000"}), "Extra life (1000)");
  EXPECT_EQ(Format::Composite("Default score: {0}\nRandom score: {1}", {"000007", "000007"}),
            "Default score: 000007\nRandom score: 000007");
  // A placeholder with no argument or no index stays as written, and doubled braces become single
  // ones without being filled in.
  EXPECT_EQ(Format::Composite("{2} {x} {{0}}", {"a"}), "{2} {x} {0}");
}

TEST(Random, RangesAndRepeatability) {
  Random::Seed(7);
  std::map<int, int> seen;
  bool hitMin = false, hitMax = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Int(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "the upper bound is excluded";
    ++seen[v];
    float f = Random::Float(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    Vector3 p = Random::InUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
    hitMin |= Random::Int(-1, 1) == -1;
    hitMax |= Random::Int(-1, 1) == 0;
  }
  EXPECT_EQ(seen.size(), 3u);
  // 20000 draws over three values average about 6667 each, so 6000 allows for chance but shows a
  // skewed range.
  for (auto& [k, n] : seen) EXPECT_GT(n, 6000) << k;
  EXPECT_TRUE(hitMin && hitMax);
  // An empty range gives its lower bound, though the upper one is otherwise excluded.
  EXPECT_EQ(Random::Int(5, 5), 5);
  Random::Seed(99);
  int a = Random::Int(0, 1000000);
  Random::Seed(99);
  EXPECT_EQ(Random::Int(0, 1000000), a);
}

TEST(Device, OnlyWebAddressesAreOpened) {
  EXPECT_TRUE(IsWebAddress("https://example.org/gelmo"));
  EXPECT_TRUE(IsWebAddress("HTTP://example.org"));
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(IsWebAddress("javascript:alert(1)"));
  EXPECT_FALSE(IsWebAddress("https://"));
  EXPECT_FALSE(IsWebAddress("https://a b"));
  EXPECT_FALSE(IsWebAddress("https://a\nb"));
  EXPECT_FALSE(Device::OpenWebAddress("ftp://x"));
}

}  // namespace
}  // namespace gelmo
