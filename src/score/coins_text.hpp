#pragma once

#include "platform/object.hpp"

namespace gelmo {

// The coin balance label: the saved "money" as six digits at least.
class CoinsText : public Component {
 public:
  GELMO_COMPONENT(CoinsText)
  void OnFrame() override;
};

}  // namespace gelmo
