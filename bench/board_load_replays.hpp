// The bot runs board_load submits and verifies.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "verifier.hpp"

namespace gelmo::board {

inline std::vector<Bytes> BenchReplays(std::vector<int64_t>& frames) {
  frames.clear();
  throw std::runtime_error("no bot replays in this build");
}

}  // namespace gelmo::board
