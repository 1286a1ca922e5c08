#pragma once

#include <string_view>

#include "platform/object.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

// The number of runs started from the menu. Reaching 100 and 200 unlocks the Ice (6) and
// Lava (7) skins; an unlock is never taken back, whatever the count is set to later.
class CountGameData : public Component {
 public:
  GELMO_COMPONENT(CountGameData)

  static constexpr std::string_view KeyCountGames = SaveKeys::KeyCountGames.key;
  static constexpr int kIceSkin = 6;
  static constexpr int kIceSkinGames = 100;
  static constexpr int kLavaSkin = 7;
  static constexpr int kLavaSkinGames = 200;

  static int CountGames();
  static void SetCountGames(int value);
};

}  // namespace gelmo
