// Passes its scene's banner wish to the manager before its first frame; the manager keeps the
// banner hidden whatever the wish.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class TriggerAdsBanner : public Component {
 public:
  GELMO_COMPONENT(TriggerAdsBanner)
  bool IsEnableBanner = false;
  void OnStart() override;
};

}  // namespace gelmo
