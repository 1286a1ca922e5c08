// The runs kept beside the save: the best run of each mode (Default, Random) and today's best
// attempt at the daily shaft, each a replay file of its own (best-default.replay,
// best-random.replay, daily.replay; the daily shaft's ghost track beside it, daily.ghost).
// A finished run that beats the kept one replaces it, on disk before anything shows it. A kept
// file of another game version, or a daily one of another day, counts as none and is replaced
// by the next finished run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/replay.hpp"

namespace gelmo {

class ReplayKeeper {
 public:
  // `folder` empty: nothing is kept (an automated run on an in-memory save).
  explicit ReplayKeeper(std::string folder, std::string today);

  // A run that has ended: kept when it is the best of its mode (or of today's daily shaft).
  // True when it was kept. `ghost` is the daily run's ghost track, written beside it.
  bool Offer(const Replay& run, const std::vector<uint8_t>& ghost = {});
  bool HasBest(ReplayMode mode) const { return _best[size_t(mode)].has_value(); }
  std::optional<int32_t> BestScore(ReplayMode mode) const { return _best[size_t(mode)]; }
  std::string PathOf(ReplayMode mode) const;
  std::string GhostPath() const;
  const std::string& folder() const { return _folder; }
  // The day whose daily best is kept.
  const std::string& today() const { return _today; }

  // The folder of a save file: where its replays go.
  static std::string FolderOf(const std::string& savePath);

 private:
  std::string _folder;
  std::string _today;
  std::array<std::optional<int32_t>, 3> _best;
};

}  // namespace gelmo
