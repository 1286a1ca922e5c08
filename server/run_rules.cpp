/*
 * Decides whether a submitted run may be queued and, once it has been played again, whether it
 * counts. CheckArrival compares the facts read from a replay with the verifier's version, scene
 * data and daily seed and with the limits; Judge compares the same facts with the outcome of the
 * re-simulation. Both stop at the first rule broken, so the order of the tests picks the reason
 * given.
 */
#include "run_rules.hpp"

#include <chrono>
#include <ctime>

#include "stage/run_seed.hpp"

namespace gelmo::board {

bool IsDate(const std::string& text) {
  return RunSeed::IsDate(text);
}

int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Whole seconds decide the day: 86399999 gives "1970-01-01" and 86400000 gives "1970-01-02".
std::string UtcDay(int64_t unixMs) {
  const std::time_t t = static_cast<std::time_t>(unixMs / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[16];
  std::strftime(out, sizeof out, "%Y-%m-%d", &tm);
  return out;
}

std::optional<std::string> CheckArrival(const ReplayFacts& facts, const Verifier& verifier,
                                        const RunLimits& limits, const std::string& today) {
  if (facts.version != verifier.Version()) {
    return "recorded by game version " + facts.version + "; this board verifies version " +
           verifier.Version();
  }
  if (facts.sceneHash != verifier.SceneHash()) return "recorded on other scene data than this board's";
  if (facts.mode != "default" && facts.mode != "random" && facts.mode != "daily") {
    return "unknown mode " + facts.mode;
  }
  if (facts.mode == "daily") {
    if (!IsDate(facts.dailyDate)) return "daily run without a valid date";
    // Text comparison orders dates correctly because IsDate has already ensured the fixed
    // YYYY-MM-DD form.
    if (facts.dailyDate > today) return "daily run of " + facts.dailyDate + ", a day that has not begun";
    if (facts.seed != verifier.DailySeed(facts.dailyDate)) {
      return "daily run whose seed is not the daily shaft's of " + facts.dailyDate;
    }
  }
  if (facts.frames <= 0) return "a run of no frames";
  if (facts.frames > limits.maxFrames) {
    return "longer than the cap of " + std::to_string(limits.maxFrames) + " frames (" +
           std::to_string(facts.frames) + ")";
  }
  if (facts.claimedScore < 0 || facts.claimedCoins < 0) return "a negative score or coin count";
  if (facts.mostTouchesInOneFrame > limits.maxTouchesInOneFrame) {
    return std::to_string(facts.mostTouchesInOneFrame) + " touches in one frame; a hand has " +
           std::to_string(limits.maxTouchesInOneFrame) + " fingers";
  }
  // A negative gap means no finger landed twice, so there is nothing to test. With the default
  // minimum of 1, only a gap of 0 is refused.
  if (facts.shortestTapGapFrames >= 0 && facts.shortestTapGapFrames < limits.minTapGapFrames) {
    return "a finger lands again " + std::to_string(facts.shortestTapGapFrames) +
           " frame(s) after it landed; the input takes one landing a frame";
  }
  return std::nullopt;
}

Judgement Judge(const ReplayFacts& facts, const SimOutcome& sim) {
  Judgement j;
  // Copied before any test, so a refused run still carries the score and coins the re-simulation
  // reached.
  j.score = sim.score;
  j.coins = sim.coins;
  if (!sim.ok) {
    j.reason = "the re-simulation failed: " + sim.reason;
    return j;
  }
  if (sim.score != facts.claimedScore) {
    j.reason = "claims score " + std::to_string(facts.claimedScore) + "; the re-simulation ends with " +
               std::to_string(sim.score);
    return j;
  }
  if (sim.coins != facts.claimedCoins) {
    j.reason = "claims " + std::to_string(facts.claimedCoins) + " coins; the re-simulation ends with " +
               std::to_string(sim.coins);
    return j;
  }
  if (sim.frames != facts.frames) {
    j.reason = "claims " + std::to_string(facts.frames) + " frames; the re-simulation ends after " +
               std::to_string(sim.frames);
    return j;
  }
  // Comes last, so the messages with both numbers win over the verifier's general one. sim.ok
  // alone does not mean that the replay matched.
  if (!sim.mismatch.empty()) {
    j.reason = sim.mismatch;
    return j;
  }
  j.accepted = true;
  return j;
}

}  // namespace gelmo::board
