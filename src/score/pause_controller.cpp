#include "score/pause_controller.hpp"

#include <string>

#include "platform/app.hpp"
#include "platform/format.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "progress/wallet.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"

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

void PauseController::OnStart() {
  if (!Instance) Instance = this;
  else Destroy(&owner());
  Init();
}

void PauseController::Init() {
  Ref<PauseController> self(this);
  if (UiButton* b = closeButton.get())
    b->OnClick([self] {
      if (PauseController* p = self.get()) p->Hide();
    });
  if (UiButton* b = pauseButton.get())
    b->OnClick([self] {
      if (PauseController* p = self.get()) p->Show();
    });
  if (UiButton* b = menuButton.get())
    b->OnClick([self] {
      if (PauseController* p = self.get()) p->LoadMenu();
    });
  animator = Find<Animator>();
}

void PauseController::OnFrame() {
  const bool back = Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Back);
  if (_isOpen && _openLastFrame && (back || Input::KeyPressed(Key::P))) Hide();
  else if (!_isOpen && back && Instance == this)
    Show();  // as the system's Back does (P is the pause button's own key)
  _openLastFrame = _isOpen;
}

void PauseController::OnInterrupted(bool paused) {
  if (!paused || Instance != this) return;
  Show();
}

void PauseController::Show() {
  if (_isOpen || RunIsOver()) return;
  _isOpen = true;

  saveTimeScale = Time::scale();
  Time::SetScale(0);
  if (animator) animator->Fire(ShowAnimator);

  const ScoreUI* counter = ScoreUI::Current();
  int score = counter ? counter->score : 0;
  if (UiText* t = scoreText.get()) t->SetText("SCORE " + Format::Decimal(score));
  if (UiText* t = bestScoreText.get()) t->SetText("BEST SCORE\n" + Format::Decimal(Wallet::Best()));

  if (UiButton* b = pauseButton.get()) b->owner().SetShown(false);
  SetPause(0);
}

void PauseController::Hide() {
  if (!_isOpen) return;
  _isOpen = false;

  Time::SetScale(saveTimeScale);
  if (animator) animator->Fire(HideAnimator);
  if (UiButton* b = pauseButton.get()) b->owner().SetShown(true);
  SetPause(1);
}

void PauseController::LoadMenu() {
  // The run is abandoned as it stands: its score is neither paid out nor compared with the best.
  Time::SetScale(1);
  Scenes::Load(0);
}

}  // namespace gelmo
