// Player tokens: "ID.SECRET", the secret 32 random bytes in hex. The server keeps only the
// SHA-256 of the secret and compares hashes in constant time; the id says which to compare.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo::board {

std::array<uint8_t, 32> Sha256(std::string_view data);
std::string Hex(const uint8_t* data, size_t size);

// Random bytes from the kernel; throws when it cannot give them.
void RandomBytes(uint8_t* out, size_t size);
int64_t RandomId();  // a positive 63-bit number

std::string NewSecret();
std::string TokenOf(int64_t player, const std::string& secret);
// The player id at the front of a token of the right shape; nullopt for anything else.
std::optional<int64_t> TokenPlayer(std::string_view token);
std::vector<uint8_t> SecretHash(std::string_view secret);
// The hash of a token's secret part (of the whole text when it has no dot).
std::vector<uint8_t> TokenHash(std::string_view token);
bool SameBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);  // constant time

}  // namespace gelmo::board
