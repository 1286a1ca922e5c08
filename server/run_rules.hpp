// When a submitted run counts. On arrival: the replay must be of this game version and scene
// data, within the length cap, of a known mode (a daily run of a date that has begun) and
// playable by a person. After re-simulation: the run must end with the score and coins it
// claims. Every refusal carries the reason the player is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "verifier.hpp"

namespace gelmo::board {

struct RunLimits {
  int64_t maxFrames = 60LL * 60 * 60;  // an hour at 60 frames a second
  int maxTouchesInOneFrame = 5;        // more than a hand's fingers
  int64_t minTapGapFrames = 1;         // the input path takes one landing of a finger a frame
};

// The refusal of a replay's header, or nullopt when the run may be queued. today: YYYY-MM-DD (UTC).
std::optional<std::string> CheckArrival(const ReplayFacts& facts, const Verifier& verifier,
                                        const RunLimits& limits, const std::string& today);

struct Judgement {
  bool accepted = false;
  int64_t score = 0;
  int64_t coins = 0;
  std::string reason;
};
Judgement Judge(const ReplayFacts& facts, const SimOutcome& sim);

bool IsDate(const std::string& text);  // a real calendar date written YYYY-MM-DD
std::string UtcDay(int64_t unixMs);
int64_t SystemNowMs();  // the system clock in unix milliseconds

}  // namespace gelmo::board
