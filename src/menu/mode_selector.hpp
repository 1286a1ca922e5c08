// The game mode switch of the pre-game screen (Default or Random boss order) on a text
// element. Its own _mode starts from the scene's value at every load, not from the save, so
// the first press after a load may write the mode already saved.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class ModeSelector : public Component {
 public:
  GELMO_COMPONENT(ModeSelector)

  int _mode = 0;

  int Mode() const { return _mode; }
  void SetMode(int value);
  void Plus() { SetMode(_mode + 1); }
  void Minus() { SetMode(_mode - 1); }

  void OnStart() override;  // clears a power bonus left from before
  void OnFrame() override;  // shows the saved mode
};

}  // namespace gelmo
