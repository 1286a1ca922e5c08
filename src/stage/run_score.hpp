// The run's score, below the counter that shows it and brings the bosses (ScoreUI, in score/):
// the parts of a run beneath the run screen read it here, the gelmo paying it at the run's end
// among them. The counter lives on the run screen's object of this name.
#pragma once

#include <string_view>

#include "platform/object.hpp"

namespace gelmo {

class World;

class RunScore : public Component {
 public:
  int score = 0;

  // The name of the object the run scene puts the counter on, written only here.
  static constexpr std::string_view kObjectName = "ScoreUI";
  // The run's counter: on the shown object of that name in `world` (the current world when
  // none is given), or null when there is none (the menu, a run torn down).
  static RunScore* Current();
  static RunScore* In(const World& world);
  // The score of the run being played: the current counter's, 0 when there is none.
  static int Value();
};

}  // namespace gelmo
