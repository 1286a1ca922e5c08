#pragma once

#include <string>

#include "platform/object.hpp"

namespace gelmo {

// The best-score label of the menu screens. The game keeps one best score for both modes, so
// the two lines always show the same number.
class ScoreBoard : public Component {
 public:
  GELMO_COMPONENT(ScoreBoard)
  void OnFrame() override;

 private:
  std::string _text;  // reused every frame
};

}  // namespace gelmo
