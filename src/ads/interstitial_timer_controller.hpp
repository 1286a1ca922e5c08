// Asks for an interstitial when a level starts; the manager shows none, so this only places the
// request where a level begins.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class InterstitialTimerController : public Component {
 public:
  GELMO_COMPONENT(InterstitialTimerController)
  void OnStart() override;
};

}  // namespace gelmo
