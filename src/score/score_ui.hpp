// The run's score counter, on the scene object named "ScoreUI": it shows the score on its own
// label every frame and, each time the score passes the next boss threshold while no boss is
// alive, has the world controller create the next boss.
//
// The threshold moves one step per boss created, never per frame, so a score that jumped past
// several thresholds brings its bosses one at a time, each as soon as the one before is gone.
#pragma once

#include <string_view>

#include "platform/object.hpp"

namespace gelmo {

class UiText;
class World;

class ScoreUI : public Component {
 public:
  GELMO_COMPONENT(ScoreUI)
  int score = 0;
  int needScore = 0;
  int modifier = 0;

  // The name of the object the run scene puts the counter on, written only here.
  static constexpr std::string_view kObjectName = "ScoreUI";
  // The run's counter: on the shown object of that name in `world` (the current world when
  // none is given), or null when there is none (the menu, a run torn down).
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
