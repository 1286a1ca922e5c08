#include "score/score_ui.hpp"

#include "data/bosses.hpp"
#include "platform/format.hpp"
#include "platform/random.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "progress/save_keys.hpp"
#include "run/game_controller.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {

ScoreUI* ScoreUI::Current() {
  return In(World::Current());
}

ScoreUI* ScoreUI::In(const World& world) {
  SceneObject* o = world.FindNamed(kObjectName);
  return o ? o->Find<ScoreUI>() : nullptr;
}

void ScoreUI::OnStart() {
  // The double-coins bonus is spent by the run that starts, however that run ends.
  // The daily shaft takes no bonus: a double-coins bonus bought waits for the next run.
  if (RunSeed::IsDaily()) {
    modifier = 1;
  } else {
    modifier = SaveKeys::Read(SaveKeys::KeyBonusCoins) == 1 ? 2 : 1;
    SaveKeys::Write(SaveKeys::KeyBonusCoins, 0);
  }
  needScore = kFirstNeedScore;
  // A run started in a later setting has the thresholds of the bosses before it behind it.
  for (int i = 0; i < GameController::startSetting; ++i) needScore = GetNextNeedScore();
  _label = Find<UiText>();
}

void ScoreUI::OnFrame() {
  MainController* main = MainController::instance.get();
  GameController* game = main ? main->GameController() : nullptr;
  if (game && score > needScore && !game->IsBossAlive()) {
    // Only 1 means Random; any other stored value (and the daily shaft) plays the bosses in turn.
    int next = RunSeed::RandomBossOrder() ? Random::Int(0, kBossCount) : game->SelectBoss() + 1;
    game->SetSelectBoss(next);
    needScore = GetNextNeedScore();
  }
  if (_label) {
    _label->SetText(Format::Decimal(score));
    // While the pause screen or the run-over popup holds the run, their card shows the score;
    // the label under it would only peek out between the card and its buttons.
    _label->SetEnabled(!main || main->pause > 0.01f);
  }
}

int ScoreUI::GetNextNeedScore() const {
  // The first step is shorter (500 to 1250); from there the thresholds are 1250 apart.
  return needScore == kFirstNeedScore ? kNeedScoreStep : needScore + kNeedScoreStep;
}

}  // namespace gelmo
