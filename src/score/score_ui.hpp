// The run's score counter, on the scene object named "ScoreUI": it shows the score on its own
// label every frame and, each time the score passes the next boss threshold while no boss is
// alive, has the world controller create the next boss.
//
// The threshold moves one step per boss created, never per frame, so a score that jumped past
// several thresholds brings its bosses one at a time, each as soon as the one before is gone.
#pragma once

#include "stage/run_score.hpp"

namespace gelmo {

class UiText;
class World;

// The score itself (`score`) and the name of the counter's object (`kObjectName`) are those of
// RunScore, where the parts of a run below this folder read them.
class ScoreUI : public RunScore {
 public:
  GELMO_COMPONENT(ScoreUI)
  int needScore = 0;
  int modifier = 0;

  // The run's counter: on the shown object named `kObjectName` in `world` (the current world
  // when none is given), or null when there is none (the menu, a run torn down).
  static ScoreUI* Current();
  static ScoreUI* In(const World& world);

  static constexpr int kFirstNeedScore = 500;
  static constexpr int kNeedScoreStep = 1250;

  void OnStart() override;
  void OnFrame() override;
  int GetNextNeedScore() const;

 private:
  UiText* _label = nullptr;  // on this object; taken at start
};

}  // namespace gelmo
