// Developer control: shows the value of its slider in the text named "SPEED TEST". Nothing
// else reads the value.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace gelmo {

class SLIDERTEST : public Component {
 public:
  GELMO_COMPONENT(SLIDERTEST)
  float speed = 1;

  void OnStart() override;  // joins the slider's value changes
  void OnChange();

  // A float in its shortest decimal form ("2.5", "1", "0.1").
  static std::string Decimal(float value);
};

}  // namespace gelmo
