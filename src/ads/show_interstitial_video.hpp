// Gives the button on its own object a click action that asks the manager for an interstitial
// (which it never shows), if a manager exists.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class ShowInterstitialVideo : public Component {
 public:
  GELMO_COMPONENT(ShowInterstitialVideo)
  void OnStart() override;
};

}  // namespace gelmo
