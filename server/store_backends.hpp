// The two store implementations behind OpenStore, and what they share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board_store.hpp"

namespace gelmo::board {

std::unique_ptr<BoardStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<BoardStore> OpenPostgresStore(const std::string& url);

inline constexpr const char* kGaveUpReason = "verification did not finish (the verifier stopped each time)";

// The boards an accepted run enters: a daily run its date's board; a default or random run
// the board of the day it was submitted and the all-time board (day "").
inline std::vector<std::string> BoardDays(const std::string& board, const std::string& day) {
  if (board == "daily") return {day};
  return {day, ""};
}

// A run whose twin (the same run key) already counts: it is the copy of a replay that was
// accepted for its first sender, so it is refused instead.
inline void RefuseAsCopy(RunVerdict& v, int64_t twin) {
  v.accepted = false;
  v.score = 0;
  v.coins = 0;
  v.reason = "the same run already counts, as run " + std::to_string(twin) +
             ": a replay counts once, for the player who sent it first";
}

}  // namespace gelmo::board
