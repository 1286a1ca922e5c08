// What a session of play amounted to, told by watching the game from the end of every frame
// (App::onFrameEnd) and never by hooking into its code paths: runs are counted as the run
// scene loads, hits as drops of the gelmo's AdditionPower, bosses as new objects tagged "Boss",
// and the end of a run as the frame in which the run stops with no power left. The coins are
// checked the same way: from one frame to the next "money" may only change at the end of a
// run, and then by exactly that run's score.
//
// It also keeps the high-water marks the soak checks bound: live objects (all, and by the
// tags "Enemy" and "Boss"), routine drivers and routine frames in the pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/cached_find.hpp"
#include "score/score_ui.hpp"

namespace gelmo {

class RunStats {
 public:
  // Call once per frame, after the frame (scene loads included) is done.
  void Observe(World& world);

  uint64_t frames = 0;
  uint64_t runs = 0;             // run scene loads
  uint64_t finishedRuns = 0;     // runs seen to end (no power left, the run stopped)
  uint64_t hits = 0;             // accepted hits on the gelmo (AdditionPower drops)
  uint64_t bosses = 0;           // bosses created
  int64_t totalScore = 0;        // over every run, the unfinished one included
  int bestScore = 0;             // of a single run
  uint64_t moneyMismatches = 0;  // frames in which "money" moved other than by a run's score
  int lastRunScore = 0;

  size_t maxObjects = 0, maxEnemies = 0, maxBosses = 0;
  size_t maxDrivers = 0, maxRoutineBlocks = 0;
  // Routine frames alive just after each run scene is built (before its first frame), the
  // earlier scenes gone: a leak shows as a count that creeps up from run to run.
  size_t loadBlocksFirst = 0, loadBlocksMax = 0, loadBlocksLast = 0;
  int64_t finishedScore = 0;  // the scores of the finished runs, added up
  int64_t paidScore = 0;      // what the runs' ends paid (a continued run pays its whole score again)
  int firstMoney = 0;         // "money" when the stats began

  // "seed=S frames=F score=X hits=H bosses=B runs=R speed=Kx"; score is the total over runs.
  std::string SummaryLine(uint64_t seed, double simulatedSeconds, double wallSeconds) const;

 private:
  int _seenLoads = -1;
  bool _inRun = false;
  bool _runOver = false;
  int _power = -1;        // last seen AdditionPower in this run
  int _score = 0;         // last seen score in this run
  int _countedScore = 0;  // the part of it counted in the totals (a continue ends twice)
  bool _endedBefore = false;
  uint64_t _bossSerial = 0;
  CachedTagged _boss{"Boss"};
  CachedNamed<ScoreUI> _scoreUi{ScoreUI::kObjectName};
  bool _moneyKnown = false;
  int _expectedMoney = 0;
};

}  // namespace gelmo
