#include "score/play_again.hpp"

#include "platform/app.hpp"
#include "platform/time.hpp"
#include "progress/count_game_data.hpp"
#include "progress/save_keys.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {

namespace {
constexpr int kRunSceneIndex = 1;  // the menu is 0
}  // namespace

void PlayAgain::FromRunOver() {
  if (MainController* main = MainController::instance.get()) main->pause = 1;
  Time::SetScale(0.75f);
  StartNextRun();
}

void PlayAgain::FromPause() {
  Time::SetScale(1);
  StartNextRun();
}

void PlayAgain::StartNextRun() {
  // Playing the daily shaft again is another attempt at the same day.
  if (RunSeed::IsDaily()) RunSeed::SetNextDaily(RunSeed::DailyDate());
  SaveKeys::Write(SaveKeys::KeyBonusPower, 0);
  CountGameData::SetCountGames(CountGameData::CountGames() + 1);
  Scenes::Load(kRunSceneIndex);
}

}  // namespace gelmo
