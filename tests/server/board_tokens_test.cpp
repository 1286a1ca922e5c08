/*
 * Checks hashing, player tokens and byte comparison with no store or server behind them. Digests
 * are compared as lowercase hex with the published SHA-256 values. Tokens are built from a player
 * number and a new secret, then read back, so building and parsing must agree.
 */
#include <gtest/gtest.h>

#include "tokens.hpp"

namespace gelmo::board {
namespace {

TEST(BoardTokens, Sha256MatchesTheStandardVectors) {
  const auto hex = [](std::string_view s) {
    const auto h = Sha256(s);
    return Hex(h.data(), h.size());
  };
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the first padded block.
  EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(BoardTokens, ATokenNamesItsPlayerAndOnlyWellFormedOnesParse) {
  const std::string secret = NewSecret();
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_NE(secret, NewSecret());
  EXPECT_EQ(TokenPlayer(TokenOf(42, secret)), 42);
  EXPECT_EQ(TokenHash(TokenOf(42, secret)), SecretHash(secret));
  // Faults include a missing dot or number, a letter in the number, 63 or 65 secret digits, a G
  // outside hex, and a 19-digit number, refused although it fits in 64 bits.
  for (const std::string& bad :
       {std::string(""), std::string("42"), "42." + secret.substr(1), "." + secret, "4x." + secret,
        "42." + secret + "0", "42." + std::string(64, 'G'), "1234567890123456789." + secret}) {
    EXPECT_FALSE(TokenPlayer(bad)) << bad;
  }
}

TEST(BoardTokens, SameBytesComparesContentAndLength) {
  EXPECT_TRUE(SameBytes({1, 2, 3}, {1, 2, 3}));
  EXPECT_FALSE(SameBytes({1, 2, 3}, {1, 2, 4}));
  EXPECT_FALSE(SameBytes({1, 2, 3}, {1, 2}));
}

}  // namespace
}  // namespace gelmo::board
