#include "menu/start_button.hpp"

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "progress/count_game_data.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {

void StartButton::OnStart() {
  Device::SetKeepScreenOn(true);
}

void StartButton::StartGame() {
  // The load takes effect after this frame, so the count below is written first.
  Scenes::Load(kRunSceneIndex);
  CountGameData::SetCountGames(CountGameData::CountGames() + 1);
}

void StartButton::StartDaily() {
  RunSeed::SetNextDaily(RunSeed::TodayUtc());
  StartGame();
}

}  // namespace gelmo
