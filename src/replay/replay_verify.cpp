/*
 * Checks a replay by playing it again on a headless platform and comparing the outcome with what
 * the file claims. The overload taking a path reads and parses the scene data, then hands it with
 * its hash to the overload that does the work. There the version, data hash and daily seed are
 * compared before a run is paid for. Each refusal returns early with a reason; ok is set only once
 * ending, frame count, score, coins and digest all match.
 */
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/command_line.hpp"
#include "data/scene_data.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/sprite.hpp"
#include "platform/store/memory_store.hpp"
#include "replay/replay.hpp"
#include "replay/replay_run.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {
namespace {

// Pads to sixteen digits, so 255 gives 00000000000000ff; with the terminator that fills 17 of the
// 24 bytes.
std::string Hex(uint64_t v) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
  return buffer;
}

// The pictures' sizes and the clips, registered once per process (nothing is drawn here).
void EnsureContent() {
  // Any registered sprite counts as content already built, so a later check skips the whole setup.
  if (Sprites::Count() > 0) return;
  Sprites::SetKeepPixels(false);
  BuildContent();
}

}  // namespace

const char* ReplayGameVersion() {
  return GameVersion();
}

VerifyResult VerifyReplay(std::span<const uint8_t> bytes, const SceneData& data, uint64_t dataHash) {
  VerifyResult v;
  ReplayRead read = ReadReplay(bytes);
  if (!read) {
    v.reason = read.error;
    return v;
  }
  const Replay& r = *read.replay;
  // Copied before the checks below, so a replay refused by them still reports its claims.
  v.claimedScore = r.score;
  v.claimedCoins = r.coins;
  v.mode = r.mode;
  v.dailyDate = r.dailyDate;
  v.seed = r.seed;
  v.frameCount = r.frames;
  if (r.gameVersion != ReplayGameVersion()) {
    v.reason = "a replay of gelmo " + r.gameVersion + "; this is gelmo " + ReplayGameVersion();
    return v;
  }
  if (r.sceneDataHash != dataHash) {
    v.reason = "a replay made with other scene data (its hash " + Hex(r.sceneDataHash) + ", this data's " +
               Hex(dataHash) + ")";
    return v;
  }
  // The date is tested first, so DailySeed is not called with one that IsDate rejects.
  if (r.mode == ReplayMode::Daily &&
      (!RunSeed::IsDate(r.dailyDate) || RunSeed::DailySeed(r.dailyDate) != r.seed)) {
    v.reason = "damaged replay: a daily run whose seed is not the shaft of its day";
    return v;
  }
  if (r.mode != ReplayMode::Daily && !r.dailyDate.empty()) {
    v.reason = "damaged replay: a daily date on a run that is not the daily shaft";
    return v;
  }
  if (App::Current()) {
    v.reason = "cannot check a replay while a game runs in this process";
    return v;
  }
  // Stays true when the run disagrees later, which tells a mismatch from a file refused before
  // play.
  v.readable = true;
  EnsureContent();

  HeadlessPlatform platform;
  platform.display.SetSize(r.start.screenWidth, r.start.screenHeight);
  bool left = false;
  uint64_t digest = 0;
  {
    // This scope destroys play, app and sandbox, in that order, while the platform still exists;
    // the results are copied out before it closes.
    ReplaySandbox sandbox(r);
    App app(sandbox.Apply(platform.services()));
    RegisterGameScenes(data);
    ReplayPlayback play(r, data, app, sandbox.input, sandbox.ads);
    play.onScreenSize = [&platform](int w, int h) { platform.display.SetSize(w, h); };
    while (play.Step()) {
    }
    v.frames = play.frame();
    v.score = play.score();
    v.coins = play.coins();
    left = play.leftRun();
    digest = play.digest();
    app.Shutdown();
  }

  // Both cases need the exact frame count and differ in left: with 900 frames claimed, a LeftRun
  // file fails if the run is left at 899, and any other ending fails if it is left at all.
  const bool endedAsSaid =
      r.ending == ReplayEnding::LeftRun ? left && v.frames == r.frames : !left && v.frames == r.frames;
  if (!endedAsSaid) {
    v.reason = left ? "the run ended after " + std::to_string(v.frames) + " frames; the file says " +
                          std::to_string(r.frames)
                    : "the run was still on after " + std::to_string(v.frames) +
                          " frames, where the file says it ended";
    return v;
  }
  if (v.score != r.score || v.coins != r.coins) {
    v.reason = "the run ends with score " + std::to_string(v.score) + " and " + std::to_string(v.coins) +
               " coins; the file says score " + std::to_string(r.score) + " and " + std::to_string(r.coins) +
               " coins";
    return v;
  }
  if (digest != r.digest) {
    v.reason = "the run went otherwise than the file says, though it ended with the same score and coins";
    return v;
  }
  v.ok = true;
  return v;
}

VerifyResult VerifyReplay(std::span<const uint8_t> bytes, const std::string& sceneDataPath) {
  VerifyResult v;
  std::ifstream file(sceneDataPath, std::ios::binary);
  if (!file) {
    v.reason = "cannot read the scene data " + sceneDataPath;
    return v;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.size() > kMaxSceneDataBytes) {
    v.reason = "the scene data " + sceneDataPath + " is larger than any scene data file";
    return v;
  }
  std::string error;
  std::optional<SceneData> data = ParseSceneData(text, sceneDataPath, &error);
  if (!data) {
    v.reason = error;
    return v;
  }
  // The hash is taken from the text as read, not from the parsed data.
  return VerifyReplay(bytes, *data, SceneDataHash(text));
}

}  // namespace gelmo
