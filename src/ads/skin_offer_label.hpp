// The caption of a skin offer: what pressing it gives ("WATCH" while the skin is not owned,
// "OWNED" once it is, bought or won), refreshed when it starts, when the shop sells a skin and
// whenever an offer grants a reward.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class SkinOfferLabel : public Component {
 public:
  GELMO_COMPONENT(SkinOfferLabel)
  int skinIndex = 0;
  Ref<UiText> text;

  void OnStart() override;
  void OnDestroyed() override;
  void ChangeState();
};

}  // namespace gelmo
