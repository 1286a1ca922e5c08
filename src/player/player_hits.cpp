// The shot, the strike on a boss, hits, invulnerability, the end of a run and the continue.
#include <cmath>
#include <string>

#include "audio/audio_controller.hpp"
#include "audio/vibrate_controller.hpp"
#include "bosses/boss.hpp"
#include "platform/app.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player/player_controller.hpp"
#include "progress/comfort_settings.hpp"
#include "progress/save_keys.hpp"
#include "progress/wallet.hpp"
#include "run/game_controller.hpp"
#include "run/shake_controller.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"
#include "stage/run_seed.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {

namespace {
void SetLabel(const char* objectName, const std::string& text) {
  if (SceneObject* o = FindNamed(objectName))
    if (auto* t = o->Find<UiText>()) t->SetText(text);
}

void Shake(float amount, float duration) {
  MainController* main = MainController::instance.get();
  if (ShakeController* shake = main ? main->ShakeController() : nullptr) {
    shake->SetShakeAmount(amount);
    shake->SetShakeDuration(duration);
  }
}

void PopupTrigger(const Ref<SceneObject>& popup, const char* trigger) {
  if (SceneObject* p = popup.get())
    if (auto* a = p->Find<Animator>()) a->Fire(trigger);
}
}  // namespace

// ---- the shot -------------------------------------------------------------------------------

void PlayerController::Shoot() {
  // The tutorial is asked first: a shot request ends a tutorial step waiting for it even when
  // the shot itself is refused below.
  if (!TutorialController::UnPauseShot()) return;
  if (_inShoot || std::fabs(cooldown) >= 0.0001f) return;
  _block = true;
  cooldown = 4;
  StartRoutine(ShootCoroutine());
}

Routine PlayerController::ShootCoroutine() {
  targetPositionX = X();
  StopAllCoroutinesExcept(UpCoroutine);
  if (_isUp) {
    UpCoroutine = Up();
    _inShoot = true;
  } else {
    _isUp = true;
    float timeLeft = 0.5f;
    do {
      timeLeft = SpendShiftTime(timeLeft);
      co_yield WaitEndOfFrame();
    } while (ShiftStep(timeLeft, 1.0f));
    _isUp = true;
    UpCoroutine = Up();
    _inShoot = true;
  }
  // The slide to the middle ignores the pause factor.
  for (float x = X(); std::fabs(x) > 0.01f; x = X()) {
    float step = 2.0f * _speed * Time::frameTime();
    if (x > 0) {
      targetPositionX = x - step;
      if (targetPositionX <= 0) targetPositionX = 0;
    } else {
      targetPositionX = x + step;
      if (targetPositionX >= 0) targetPositionX = 0;
    }
    co_yield WaitEndOfFrame();
  }
  Trigger("Attack");
  co_yield WaitSeconds(0.25f);
  while (_offsetFist < 5) {
    _offsetFist += 30.0f * Time::frameTime() * PauseFactor();
    co_yield WaitEndOfFrame();
  }
  while (_offsetFist > 0) {
    _offsetFist -= 30.0f * Time::frameTime() * PauseFactor();
    co_yield WaitEndOfFrame();
  }
  _offsetFist = 0;
  StartRoutine(SetCooldown());
  co_yield WaitSeconds(0.2f);
  _inShoot = false;
  StartRoutine(ContinueAfterShoot());
}

Routine PlayerController::SetCooldown() {
  cooldown = 4;
  co_yield WaitRealSeconds(4);
  cooldown = 0;
}

Routine PlayerController::ContinueAfterShoot() {
  StartRoutine(God());
  if (_isRight) {
    Trigger("ContinueRight");
    while (X() < rightPosition) {
      SetX(X() + _speed * Time::frameTime() * PauseFactor());
      co_yield WaitEndOfFrame();
    }
    AudioController::PlayRandomGelmoLanding();
    SetX(rightPosition);
    transform().scale = {_bodyScale, -_bodyScale, 0};
  } else {
    Trigger("ContinueLeft");
    while (X() > leftPosition) {
      SetX(X() - _speed * Time::frameTime() * PauseFactor());
      co_yield WaitEndOfFrame();
    }
    AudioController::PlayRandomGelmoLanding();
    SetX(leftPosition);
    transform().scale = {-_bodyScale, -_bodyScale, 0};
  }
  Trigger("Idle");
  _block = false;
}

// ---- hits ------------------------------------------------------------------------------------

void PlayerController::Death(bool isSquirrelAttack) {
  if (_isGod || _inShoot || _inShootSquirrel || AdditionPower() == 0 || NoDeathMode::IsEnabled()) return;
  float now = Time::realTime();
  if (now - lastTimeHit < timeoutHit) return;
  lastTimeHit = now;

  AudioController::PlayGelmoDamage();
  VibrateController::Vibrate();
  Shake(0.1f, 0.2f);
  attackPower = RunSeed::PowerBonus() ? 2 : 1;
  SetAdditionPower(AdditionPower() - 1);
  if (isSquirrelAttack) {
    if (_isRight) {
      LeftCoroutine = Left();
      StartRoutine(LeftCoroutine);
    } else {
      RightCoroutine = Right();
      StartRoutine(RightCoroutine);
    }
  }
  if (AdditionPower() > 0) return;
  MainController* main = MainController::instance.get();
  if (!main || main->pause <= 0.01f) return;

  // An extra life bought before the run is spent instead of ending it: one point back and the
  // two seconds of invulnerability of a continue. The count is on disk before the screen
  // shows one life fewer.
  if (int32_t lives = SaveKeys::Read(SaveKeys::KeyBonusLives); lives > 0) {
    SaveKeys::Write(SaveKeys::KeyBonusLives, lives - 1);
    Store::Flush();
    SetAdditionPower(1);
    StartRoutine(God());
    Log::Line("Extra life used");
    return;
  }

  // The run is over.
  const ScoreUI* counter = ScoreUI::Current();
  int score = counter ? counter->score : 0;
  // Coins and best score are on disk before the popup shows them.
  Wallet::EarnRun(score);
  AudioController::PlayGelmoDeath();
  SetLabel("Score", "SCORE " + std::to_string(score));
  SetLabel("BestScore", "BEST SCORE\n" + std::to_string(Wallet::Best()));
  SetLabel("Coins", std::to_string(Wallet::Money()));
  PopupTrigger(popup, "Show");
  main->pause = 0;
}

Routine PlayerController::God() {
  Color c = _spriteRenderer ? _spriteRenderer->color : Color{};
  _isGod = true;
  Routine effect = GodEffect();
  StartRoutine(effect);
  co_yield WaitRealSeconds(2);
  effect.Stop();
  if (_spriteRenderer) _spriteRenderer->color = {c.r, c.g, c.b, 1};
  ShowGodOutline(false);
  _isGod = false;
}

void PlayerController::ShowGodOutline(bool shown) {
  SceneObject* o = godOutline.get();
  if (o && o->shownSelf() != shown) o->SetShown(shown);
}

Routine PlayerController::GodEffect() {
  Color c = _spriteRenderer ? _spriteRenderer->color : Color{};
  if (ComfortSettings::NoBlinking()) {
    // No blinking for players who asked for none: an outline shows the invulnerability, set on
    // the blink's own rhythm so that overlapping invulnerabilities end as the blinks would.
    for (;;) {
      ShowGodOutline(true);
      co_yield WaitRealSeconds(0.1f);
    }
  }
  for (;;) {
    if (_spriteRenderer) _spriteRenderer->color = {c.r, c.g, c.b, 0.5f};
    co_yield WaitRealSeconds(0.1f);
    if (_spriteRenderer) _spriteRenderer->color = {c.r, c.g, c.b, 1};
    co_yield WaitRealSeconds(0.1f);
  }
}

void PlayerController::HidePopUp() {
  if (MainController* main = MainController::instance.get()) main->pause = 1;
  PopupTrigger(popup, "Hide");
  Time::SetScale(0.75f);
  StartRoutine(God());
}

void PlayerController::ShowContinue() {
  HidePopUp();
  SetAdditionPower(AdditionPower() + 1);
}

void PlayerController::GoToMenu() {
  if (MainController* main = MainController::instance.get()) main->pause = 1;
  Time::SetScale(0.75f);
  Scenes::Load(0);
}

void PlayerController::ShowMoney() {
  GoToMenu();
}

// ---- contacts ---------------------------------------------------------------------------------

void PlayerController::OnContactBegin(TriggerBox& other) {
  SceneObject& o = other.owner();
  if (o.HasTag("Circle") && !_inShoot) SetInCircle(true);
  if (!o.HasTag("Boss") || !(_inShoot || _inShootSquirrel)) return;
  // One punch or dash strikes once. The strike's own camera shake jolts the boss (it follows
  // the shaken camera) against the fist, which could leave and re-enter the boss's area within
  // the same punch and cost it a second strike that nothing on screen showed.
  if (_struckThisAttack) return;

  // A strike: once per entry into a boss's area.
  AudioController::PlayGelmoHit();
  MainController* main = MainController::instance.get();
  GameController* game = main ? main->GameController() : nullptr;
  Boss* touched = o.Find<Boss>();
  if (!game || !game->IsBossAlive() || !touched || touched->isDefence) return;
  _struckThisAttack = true;
  Log::Line("Shoot boss");
  Shake(0.1f + 0.1f * float(AdditionPower()), 0.2f);
  VibrateController::Vibrate();
  if (SceneObject* bossObject = FindTagged("Boss"))
    if (Boss* boss = bossObject->Find<Boss>()) boss->SetHP(boss->HP() - attackPower);
}

void PlayerController::OnContactEnd(TriggerBox& other) {
  if (other.owner().HasTag("Circle")) SetInCircle(false);
}

}  // namespace gelmo
