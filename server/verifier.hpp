// What the board needs from the game to check a run: read a replay's header and play the run
// again. The game's own implementation is in replay_verifier.cpp; tests use a stand-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gelmo::board {

using Bytes = std::vector<uint8_t>;

struct ReplayFacts {
  std::string version;     // the game version that recorded the run
  uint64_t sceneHash = 0;  // the scene data it ran on
  std::string mode;        // default | random | daily
  std::string dailyDate;   // YYYY-MM-DD for a daily run
  uint64_t seed = 0;
  int64_t frames = 0;
  int64_t claimedScore = 0;
  int64_t claimedCoins = 0;
  // The shape of the input, for the checks a person's hands must pass.
  int mostTouchesInOneFrame = 0;      // fingers held at once, or going down in one frame
  int64_t shortestTapGapFrames = -1;  // frames between one finger going down twice; -1: never twice
  // What makes the run this run and no other (a hash of its version, scene data, mode, day, seed
  // and input; never of its claims): a copy of a replay has the same key. Empty: none.
  std::string runKey;
};

struct ReadOutcome {
  bool ok = false;
  std::string reason;  // why the bytes are no replay, when !ok
  ReplayFacts facts;
};

struct SimOutcome {
  bool ok = false;       // the re-simulation ran
  std::string reason;    // why it could not, when !ok
  std::string mismatch;  // when it ran: how the run went otherwise than the file says, if it did
  int64_t score = 0;
  int64_t coins = 0;
  int64_t frames = 0;
};

class Verifier {
 public:
  virtual ~Verifier() = default;
  // The version and scene data this server verifies against.
  virtual std::string Version() const = 0;
  virtual uint64_t SceneHash() const = 0;
  // The seed every player's daily shaft of that date starts from.
  virtual uint64_t DailySeed(const std::string& date) const = 0;
  // Parses the header and the input; cheap, safe on any thread.
  virtual ReadOutcome Read(const Bytes& replay) const = 0;
  // Plays the run again. The game keeps state in statics: one call at a time per process.
  virtual SimOutcome Simulate(const Bytes& replay) = 0;
};

}  // namespace gelmo::board
