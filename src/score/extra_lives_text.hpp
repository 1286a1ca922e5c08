// The run screen's count of extra lives still held (bought on the pre-game screen, spent one
// at a time at a hit that would end the run). It sits on a group whose children it hides
// while none is held, and writes the count on its label only when it changes.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class ExtraLivesText : public Component {
 public:
  GELMO_COMPONENT(ExtraLivesText)
  Ref<UiText> label;

  void OnFrame() override;

 private:
  int _shown = -1;
};

}  // namespace gelmo
