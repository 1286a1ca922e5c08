// Keeps the skin screen's gelmo in the skin the shop selects: once it has started (in the saved
// skin), every SkinBuy puts it in the saved skin again, so a skin bought or chosen in the shop is
// the one the skin screen shows next. The carousel's arrows set the skin directly.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class MenuGelmoSkin : public Component {
 public:
  GELMO_COMPONENT(MenuGelmoSkin)

  void OnStart() override;
  void OnDestroyed() override;
};

}  // namespace gelmo
