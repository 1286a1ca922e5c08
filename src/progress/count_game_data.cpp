#include "progress/count_game_data.hpp"

#include "platform/store.hpp"

namespace gelmo {

int CountGameData::CountGames() {
  return Store::GetInt(KeyCountGames, SaveKeys::KeyCountGames.fallback);
}

void CountGameData::SetCountGames(int value) {
  // The count and the unlocks it earns are flushed at once, together.
  Store::SetInt(KeyCountGames, value);
  if (value >= kIceSkinGames) Store::SetInt(SaveKeys::SkinKey(kIceSkin), 1);
  if (value >= kLavaSkinGames) Store::SetInt(SaveKeys::SkinKey(kLavaSkin), 1);
  Store::Flush();
}

}  // namespace gelmo
