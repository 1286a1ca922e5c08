// The pre-game screen's bonus shop: describes and sells an extra life (up to three held, each
// dearer than the one before within a visit), the power bonus and the double-coins bonus. A
// balance equal to the price is enough here.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class Pregame : public Component {
 public:
  GELMO_COMPONENT(Pregame)

  Ref<UiText> InfoText;
  int extraPrice = 1000;
  int powerPrice = 1000;
  int x2Price = 1000;
  int selectedBonus = 0;  // 1 extra life, 2 power, 3 double coins, 0 none described yet

  static constexpr int kExtraLivesCap = 3;
  static constexpr int kExtraPriceStep = 1000;

  void ShowExtraInfo();
  void ShowPowerInfo();
  void ShowX2Info();
  void BuyBonus();
  // Whether the last BuyBonus was refused for want of coins (it then played the refusal sound
  // and shook the coin counter); a bonus at its cap is not a refusal of coins.
  bool refused = false;

  // "{0}" in `pattern` replaced by `price` in plain decimal digits.
  static std::string WithPrice(const char* pattern, int price);

 private:
  void SetInfo(const std::string& text);
};

}  // namespace gelmo
