/*
 * Derives a session's totals by comparing the state after each frame with what was remembered from
 * the frame before. A scene load resets the per-run memory first; then the run's power, score and
 * boss are read, and the saved money is compared with the expected amount. That order matters,
 * because the end of a run raises the expected money before the comparison in the same call.
 */
#include "app/run_stats.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/app.hpp"
#include "platform/routine.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "progress/save_keys.hpp"
#include "scenes/scenes.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

void RunStats::Observe(World& world) {
  ++frames;
  int loads = Scenes::loadCount();
  int scene = Scenes::currentIndex();
  // Compares the number of loads, not the scene's index, so restarting the run scene from itself
  // still begins a new run.
  if (loads != _seenLoads) {
    // A run left without reaching its end (the pause screen's menu button) still counts.
    if (_inRun && !_runOver) totalScore += _score, bestScore = std::max(bestScore, _score);
    _seenLoads = loads;
    _inRun = scene == kRunScene;
    _runOver = false;
    // -1 means no power has been read in this run yet, so the first reading cannot count as a hit.
    _power = -1;
    _score = 0;
    _countedScore = 0;
    _endedBefore = false;
    if (_inRun) {
      ++runs;
      size_t blocks = RoutinePool::LiveBlocks();
      if (runs == 1) loadBlocksFirst = blocks;
      loadBlocksMax = std::max(loadBlocksMax, blocks);
      loadBlocksLast = blocks;
    }
  }

  if (_inRun) {
    MainController* main = MainController::instance.get();
    PlayerController* p = main ? main->PlayerController() : nullptr;
    if (p) {
      int power = p->AdditionPower();
      // A drop counts by its size: from 3 to 1 adds two hits. A rise adds none.
      if (_power >= 0 && power < _power) hits += uint64_t(_power - power);
      _power = power;
      if (ScoreUI* s = _scoreUi.Get(world)) _score = s->score;
      if (_runOver && power > 0 && main->pause > 0.01f) _runOver = false;  // a continue
      if (!_runOver && power == 0 && main->pause <= 0.01f) {
        // The last hit: this is the frame in which the score went to the coins. A continued run
        // ends again and pays its whole score again; the totals count each point once.
        _runOver = true;
        if (!_endedBefore) ++finishedRuns;
        _endedBefore = true;
        lastRunScore = _score;
        // A run that ends at 40, is continued and ends again at 55 adds 40 and then 15 here, but
        // 40 and then 55 to the paid score and the expected money.
        totalScore += _score - _countedScore;
        finishedScore += _score - _countedScore;
        bestScore = std::max(bestScore, _score);
        paidScore += _score;
        _expectedMoney += _score;
        _countedScore = _score;
      }
    }
    // The serial tells a new boss from the one already counted, which stays in the world for many
    // frames.
    if (SceneObject* boss = _boss.Get(world); boss && boss->serial() != _bossSerial) {
      _bossSerial = boss->serial();
      ++bosses;
    }
  }

  int money = SaveKeys::Read(SaveKeys::KeyMoney);
  // The first reading is only a baseline, since money from earlier sessions is no mismatch.
  if (!_moneyKnown) {
    _moneyKnown = true;
    _expectedMoney = money;
    firstMoney = money;
  } else if (money != _expectedMoney) {
    ++moneyMismatches;
    _expectedMoney = money;  // count each wrong move once, not every frame after it
  }

  size_t objects = 0, enemies = 0, bossCount = 0;
  world.ForEachObject([&](const SceneObject& o) {
    ++objects;
    if (o.HasTag("Enemy")) ++enemies;
    else if (o.HasTag("Boss")) ++bossCount;
  });
  maxObjects = std::max(maxObjects, objects);
  maxEnemies = std::max(maxEnemies, enemies);
  maxBosses = std::max(maxBosses, bossCount);
  maxDrivers = std::max(maxDrivers, world.scheduler().DriverCount());
  maxRoutineBlocks = std::max(maxRoutineBlocks, RoutinePool::LiveBlocks());
}

std::string RunStats::SummaryLine(uint64_t seed, double simulatedSeconds, double wallSeconds) const {
  int64_t score = totalScore + (_inRun && !_runOver ? _score : 0);
  // A wall time of zero would divide by zero, so the speed is then given as 0.
  double speed = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0.0;
  char line[256];
  std::snprintf(line, sizeof line,
                "seed=%llu frames=%llu score=%lld hits=%llu bosses=%llu runs=%llu speed=%.0fx",
                (unsigned long long)seed, (unsigned long long)frames, (long long)score,
                (unsigned long long)hits, (unsigned long long)bosses, (unsigned long long)runs, speed);
  return line;
}

}  // namespace gelmo
