/*
 * Remembers the best score of each mode and keeps the run that made it on disk. The constructor
 * fills the scores from kept replays that still read back and fit; Offer compares an ended run
 * with them, writes the file first and raises the score only when that succeeded, so a failed
 * write leaves the score to beat unchanged. An empty folder switches off both.
 */
#include "replay/replay_keeper.hpp"

#include <cstdio>

#include "platform/log.hpp"
#include "replay/replay_files.hpp"

namespace gelmo {

namespace {
const char* FileName(ReplayMode mode) {
  switch (mode) {
    case ReplayMode::Default: return "best-default.replay";
    case ReplayMode::Random: return "best-random.replay";
    case ReplayMode::Daily: return "daily.replay";
  }
  return "best-default.replay";
}
}  // namespace

std::string ReplayKeeper::FolderOf(const std::string& savePath) {
  const size_t slash = savePath.find_last_of('/');
  // "a/b.sav" gives "a" and "b.sav" gives "."; "/b.sav" keeps its slash and gives "/", not an
  // empty string, which would mean that nothing is kept.
  return slash == std::string::npos ? std::string(".") : savePath.substr(0, slash == 0 ? 1 : slash);
}

ReplayKeeper::ReplayKeeper(std::string folder, std::string today)
    : _folder(std::move(folder)), _today(std::move(today)) {
  if (_folder.empty()) return;
  for (ReplayMode mode : {ReplayMode::Default, ReplayMode::Random, ReplayMode::Daily}) {
    std::vector<uint8_t> bytes;
    if (!ReadReplayFile(PathOf(mode), bytes, nullptr)) continue;
    ReplayRead read = ReadReplay(bytes);
    if (!read || read->gameVersion != ReplayGameVersion() || read->mode != mode) continue;
    if (mode == ReplayMode::Daily && read->dailyDate != _today) continue;
    _best[size_t(mode)] = read->score;
  }
}

std::string ReplayKeeper::PathOf(ReplayMode mode) const {
  return _folder + "/" + FileName(mode);
}
std::string ReplayKeeper::GhostPath() const {
  return _folder + "/daily.ghost";
}

bool ReplayKeeper::Offer(const Replay& run, const std::vector<uint8_t>& ghost) {
  if (_folder.empty() || run.ending != ReplayEnding::LeftRun) return false;
  // Days are compared as text, which needs dates whose text order is their day order.
  if (run.mode == ReplayMode::Daily && run.dailyDate != _today) {
    // A game left open past midnight: the new day's first attempt starts the new day's best.
    if (run.dailyDate < _today) return false;
    _today = run.dailyDate;
    _best[size_t(ReplayMode::Daily)].reset();
  }
  std::optional<int32_t>& best = _best[size_t(run.mode)];
  // A tie keeps the earlier run: with 120 kept, 120 is turned down and 121 replaces it.
  if (best && *best >= run.score) return false;
  std::string error;
  if (!WriteReplayFile(PathOf(run.mode), run, &error)) {
    Log::Line("replay: " + error);
    return false;
  }
  best = run.score;
  if (run.mode == ReplayMode::Daily) {
    // The ghost belongs to the kept attempt; without one the next daily run shows none.
    const std::string path = GhostPath();
    const std::string part = path + ".part";
    std::FILE* f = ghost.empty() ? nullptr : std::fopen(part.c_str(), "wb");
    bool ok = f && std::fwrite(ghost.data(), 1, ghost.size(), f) == ghost.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    // An empty ghost also lands here, as f is null and ok false. Removing the old track keeps it
    // from standing beside a run it does not belong to; the replay is already written, so Offer
    // still returns true.
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
      std::remove(part.c_str());
      std::remove(path.c_str());
    }
  }
  return true;
}

}  // namespace gelmo
