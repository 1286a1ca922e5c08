#include "score/count_game_data.hpp"

#include "platform/store.hpp"

namespace gelmo {

int CountGameData::CountGames() {
  return Store::GetInt(KeyCountGames, SaveKeys::KeyCountGames.fallback);
}

void CountGameData::SetCountGames(int value) {
  // The count is flushed at once; the unlocks ride along with the next commit.
  Store::SetInt(KeyCountGames, value);
  Store::Flush();
  if (value >= kIceSkinGames) Store::SetInt(SaveKeys::SkinKey(kIceSkin), 1);
  if (value >= kLavaSkinGames) Store::SetInt(SaveKeys::SkinKey(kLavaSkin), 1);
}

}  // namespace gelmo
