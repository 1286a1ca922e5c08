// The game's own replay reader and re-simulation behind the board's Verifier.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "data/scene_data.hpp"
#include "game_verifier.hpp"
#include "replay/replay.hpp"
#include "stage/run_seed.hpp"
#include "tokens.hpp"

#ifndef GELMO_SOURCE_SCENE_DATA
#define GELMO_SOURCE_SCENE_DATA ""
#endif

namespace gelmo::board {
namespace {

// The data folder beside the program (the build's, or an install's), else the source tree's.
std::string DefaultSceneData() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = '\0';
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));
    for (const std::string& candidate :
         {dir + "/data/scene_data.json", dir + "/../share/gelmo/scene_data.json"}) {
      if (std::ifstream(candidate)) return candidate;
    }
  }
  return GELMO_SOURCE_SCENE_DATA;
}

// The input's shape as a person's hands would make it: how many fingers at once (held, or
// going down in one frame), and how soon one finger goes down again.
void MeasureInput(const Replay& r, ReplayFacts& f) {
  ReplayRecords records(r.input);
  ReplayRecord rec;
  std::map<int64_t, bool> held;
  std::map<int64_t, int64_t> lastDown;
  int64_t frame = -1;
  int downsThisFrame = 0;
  while (records.Next(rec)) {
    if (static_cast<int64_t>(rec.frame) != frame) {
      frame = rec.frame;
      downsThisFrame = 0;
    }
    if (rec.kind == ReplayRecordKind::Down) {
      held[rec.finger] = true;
      ++downsThisFrame;
      if (auto it = lastDown.find(rec.finger); it != lastDown.end()) {
        const int64_t gap = frame - it->second;
        if (f.shortestTapGapFrames < 0 || gap < f.shortestTapGapFrames) f.shortestTapGapFrames = gap;
      }
      lastDown[rec.finger] = frame;
      int down = 0;
      for (const auto& [id, isDown] : held) down += isDown;
      f.mostTouchesInOneFrame = std::max({f.mostTouchesInOneFrame, down, downsThisFrame});
    } else if (rec.kind == ReplayRecordKind::Up || rec.kind == ReplayRecordKind::Cancel) {
      held[rec.finger] = false;
    } else if (rec.kind == ReplayRecordKind::ResetInput) {
      held.clear();
    }
  }
}

// The run itself, not what it claims nor the saved values it started from (a copy with its coin
// balance edited is still the same run): version, scene data, mode, day, seed and every input
// record. A run without a finger on the screen is nobody's own work: it has no key.
std::string RunKey(const Replay& r, const ReplayFacts& f) {
  if (f.mostTouchesInOneFrame == 0) return "";
  std::string what = r.gameVersion + '\n' + std::to_string(r.sceneDataHash) + '\n' + ReplayModeName(r.mode) +
                     '\n' + r.dailyDate + '\n' + std::to_string(r.seed) + '\n';
  what.append(r.input.begin(), r.input.end());
  const auto hash = Sha256(what);
  return Hex(hash.data(), hash.size());
}

class GameVerifier final : public Verifier {
 public:
  explicit GameVerifier(const std::string& dataDir) {
    const std::string path = dataDir.empty() ? DefaultSceneData() : dataDir + "/scene_data.json";
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the scene data " + path + " (--data DIR)");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    auto data = ParseSceneData(text, path, &error);
    if (!data) throw std::runtime_error("the scene data " + path + ": " + error);
    _data = std::make_unique<SceneData>(std::move(*data));
    _hash = SceneDataHash(text);
  }

  std::string Version() const override { return ReplayGameVersion(); }
  uint64_t SceneHash() const override { return _hash; }
  uint64_t DailySeed(const std::string& date) const override { return RunSeed::DailySeed(date); }

  ReadOutcome Read(const Bytes& replay) const override {
    ReadOutcome out;
    const ReplayRead read = ReadReplay(replay);
    if (!read) {
      out.reason = read.error;
      return out;
    }
    const Replay& r = *read.replay;
    ReplayFacts& f = out.facts;
    f.version = r.gameVersion;
    f.sceneHash = r.sceneDataHash;
    f.mode = ReplayModeName(r.mode);
    f.dailyDate = r.dailyDate;
    f.seed = r.seed;
    f.frames = r.frames;
    f.claimedScore = r.score;
    f.claimedCoins = r.coins;
    MeasureInput(r, f);
    f.runKey = RunKey(r, f);
    out.ok = true;
    return out;
  }

  SimOutcome Simulate(const Bytes& replay) override {
    const VerifyResult v = VerifyReplay(replay, *_data, _hash);
    SimOutcome out;
    out.ok = v.readable;
    out.score = v.score;
    out.coins = v.coins;
    out.frames = v.frames;
    if (!v.ok) (v.readable ? out.mismatch : out.reason) = v.reason;
    return out;
  }

 private:
  std::unique_ptr<SceneData> _data;
  uint64_t _hash = 0;
};

}  // namespace

std::unique_ptr<Verifier> MakeGameVerifier(const std::string& dataDir) {
  return std::make_unique<GameVerifier>(dataDir);
}

}  // namespace gelmo::board
