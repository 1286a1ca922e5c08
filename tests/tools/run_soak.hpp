// The soak: the bot plays a long stretch of simulated time as many whole runs (it stops dodging
// `giveUpAfter` seconds into each run, so runs end and it goes back through the menu), and
// the session is checked for what only shows over time: live objects and routines bounded,
// routine frames not creeping up from run to run, and every finished run's score reaching the
// coins exactly once. The test plays a short form, scripts/bench the two-hour one.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/routine.hpp"
#include "platform/store.hpp"
#include "tools/run_session.hpp"

namespace gelmo::testing {

struct SoakLimits {
  size_t objects = 400;        // every live object, the UI and the walls included
  size_t enemies = 80;         // tagged "Enemy": hazards and power-ups
  size_t bosses = 1;           // tagged "Boss"
  size_t drivers = 200;        // routine drivers in the scheduler
  size_t routineBlocks = 400;  // routine frames in the pool
  size_t blockCreep = 8;       // allowed growth of the frames left at a run's start
};

struct SoakResult {
  RunStats stats;
  int money = 0;                  // in the store at the end
  bool tutorialComplete = false;  // the session starts from a fresh save
  double wallSeconds = 0;
  std::vector<std::string> problems;
};

inline SoakResult RunSoak(uint64_t seed, double simulatedSeconds, double giveUpAfter,
                          const SoakLimits& limits = {}) {
  SessionOptions o;
  o.seed = seed;
  o.botOptions.giveUpAfter = giveUpAfter;
  SoakResult r;
  auto start = std::chrono::steady_clock::now();
  {
    BotSession s(o);
    s.Seconds(simulatedSeconds);
    r.stats = s.stats;
    r.money = Store::GetInt("money", 0);
    r.tutorialComplete = Store::GetInt("completeTutorial", 0) == 1;
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const RunStats& st = r.stats;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) r.problems.push_back(what);
  };
  auto n = [](auto v) { return std::to_string(v); };
  check(st.finishedRuns >= 3, "only " + n(st.finishedRuns) + " runs finished");
  check(r.tutorialComplete, "the first run from the fresh save never completed the tutorial");
  check(st.maxObjects <= limits.objects, "live objects reached " + n(st.maxObjects));
  check(st.maxEnemies <= limits.enemies, "objects tagged Enemy reached " + n(st.maxEnemies));
  check(st.maxBosses <= limits.bosses, "objects tagged Boss reached " + n(st.maxBosses));
  check(st.maxDrivers <= limits.drivers, "routine drivers reached " + n(st.maxDrivers));
  check(st.maxRoutineBlocks <= limits.routineBlocks, "routine frames reached " + n(st.maxRoutineBlocks));
  check(st.loadBlocksMax <= st.loadBlocksFirst + limits.blockCreep,
        "routine frames at a run's start grew from " + n(st.loadBlocksFirst) + " to " + n(st.loadBlocksMax));
  check(st.moneyMismatches == 0, n(st.moneyMismatches) + " changes of \"money\" that were not a run's score");
  check(int64_t(r.money) == int64_t(st.firstMoney) + st.paidScore,
        "\"money\" is " + n(r.money) + ", the runs' ends paid " + n(st.paidScore));
  return r;
}

inline std::string Describe(const SoakResult& r) {
  const RunStats& s = r.stats;
  std::string out =
      "runs=" + std::to_string(s.runs) + " finished=" + std::to_string(s.finishedRuns) +
      " hits=" + std::to_string(s.hits) + " bosses=" + std::to_string(s.bosses) +
      " score=" + std::to_string(s.finishedScore) + " money=" + std::to_string(r.money) +
      " maxObjects=" + std::to_string(s.maxObjects) + " maxEnemies=" + std::to_string(s.maxEnemies) +
      " maxDrivers=" + std::to_string(s.maxDrivers) + " maxBlocks=" + std::to_string(s.maxRoutineBlocks) +
      " blocksAtRunStart=" + std::to_string(s.loadBlocksFirst) + ".." + std::to_string(s.loadBlocksMax);
  for (const std::string& p : r.problems) out += "\n  problem: " + p;
  return out;
}

}  // namespace gelmo::testing
