#include "score/pause_controller.hpp"

#include <string>

#include "menu/save_keys.hpp"
#include "platform/app.hpp"
#include "platform/format.hpp"
#include "platform/time.hpp"
#include "run/main_controller.hpp"
#include "score/score_ui.hpp"

namespace gelmo {

namespace {

// The player's death freezes the run with a pause factor of 0 and the pause screen is the only
// other writer of 0, so a zero factor while the screen is closed means the run is over.
constexpr float kRunOverPause = 0.01f;

bool RunIsOver() {
  MainController* main = MainController::instance.get();
  return main && main->pause <= kRunOverPause;
}

void SetPause(float value) {
  if (MainController* main = MainController::instance.get()) main->pause = value;
}

}  // namespace

void PauseController::Start() {
  if (!Instance)
    Instance = this;
  else
    Destroy(&gameObject());
  Init();
}

void PauseController::Init() {
  Ref<PauseController> self(this);
  if (UiButton* b = closeButton.get())
    b->AddListener([self] {
      if (PauseController* p = self.get()) p->Hide();
    });
  if (UiButton* b = pauseButton.get())
    b->AddListener([self] {
      if (PauseController* p = self.get()) p->Show();
    });
  if (UiButton* b = menuButton.get())
    b->AddListener([self] {
      if (PauseController* p = self.get()) p->LoadMenu();
    });
  animator = GetComponent<Animator>();
}

void PauseController::OnApplicationPause(bool paused) {
  if (!paused || Instance != this) return;
  Show();
}

void PauseController::Show() {
  if (_isOpen || RunIsOver()) return;
  _isOpen = true;

  saveTimeScale = Time::timeScale();
  Time::SetTimeScale(0);
  if (animator) animator->SetTrigger(ShowAnimator);

  int score = 0;
  if (SceneObject* o = Find("ScoreUI"))
    if (auto* s = o->GetComponent<ScoreUI>()) score = s->score;
  if (UiText* t = scoreText.get()) t->SetText("SCORE " + Format::Decimal(score));
  if (UiText* t = bestScoreText.get())
    t->SetText("BEST SCORE\n" + Format::Decimal(SaveKeys::Read(SaveKeys::KeyBest)));

  if (UiButton* b = pauseButton.get()) b->gameObject().SetActive(false);
  SetPause(0);
}

void PauseController::Hide() {
  if (!_isOpen) return;
  _isOpen = false;

  Time::SetTimeScale(saveTimeScale);
  if (animator) animator->SetTrigger(HideAnimator);
  if (UiButton* b = pauseButton.get()) b->gameObject().SetActive(true);
  SetPause(1);
}

void PauseController::LoadMenu() {
  // The run is abandoned as it stands: its score is neither paid out nor compared with the best.
  Time::SetTimeScale(1);
  SceneManager::LoadScene(0);
}

}  // namespace gelmo
