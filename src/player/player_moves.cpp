// The gelmo's five moves and the two dash attacks on the squirrel. Each takes one step per
// frame and waits for the end of the frame between steps.
#include <cmath>

#include "audio/audio_controller.hpp"
#include "platform/time.hpp"
#include "player/player_controller.hpp"
#include "stage/boss_target.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {

// Swings out to within 0.2 of the middle and back to the same wall, so _isRight never changes. The
// loops test X() before stepping and can overshoot by part of a step; the closing SetX puts the
// gelmo exactly on the wall.
Routine PlayerController::Jump() {
  if (!TutorialController::UnPauseJump()) {
    // A finished coroutine cannot be resumed, so a refused jump also has to leave a new routine in
    // the field for the next request.
    JumpCoroutine = Again(&PlayerController::Jump);
    co_return;
  }
  _block = true;
  Trigger("Jump");
  if (_isRight) {
    while (X() > 0.2f) {
      SetX(X() - JumpStep());
      co_yield WaitEndOfFrame();
    }
    while (X() < rightPosition) {
      SetX(X() + JumpStep());
      if (X() > 1.8f) AudioController::PlayRandomGelmoLanding();
      co_yield WaitEndOfFrame();
    }
    SetX(rightPosition);
  } else {
    while (X() < -0.2f) {
      SetX(X() + JumpStep());
      co_yield WaitEndOfFrame();
    }
    while (X() > leftPosition) {
      SetX(X() - JumpStep());
      if (X() < -1.8f) AudioController::PlayRandomGelmoLanding();
      co_yield WaitEndOfFrame();
    }
    SetX(leftPosition);
  }
  Trigger("Idle");
  _block = false;
  JumpCoroutine = Again(&PlayerController::Jump);
}

Routine PlayerController::Right() {
  if (!TutorialController::UnPauseRight()) co_return;
  AudioController::PlayGelmoJump();
  // Filled before it can start, because RightAttack passes this field to StopAllCoroutinesExcept
  // to keep itself running.
  RightAttackCoroutine = RightAttack();
  if (std::optional<BossTarget::WallPlace> q = AliveSquirrel()) {
    // A dash needs the squirrel on the opposite wall at the gelmo's height: with the squirrel up
    // and right, a gelmo up and left dashes, while one down and left makes the ordinary crossing.
    if (_isUp == q->up && q->right && !_isRight) {
      StartRoutine(RightAttackCoroutine);
      co_return;
    }
  }
  if (_isRight) co_return;
  StopAllCoroutinesExcept(RightCoroutine);
  _block = true;
  Trigger("Right");
  Vector3& scale = transform().scale;
  scale.x = std::fabs(scale.x);
  while (X() < rightPosition) {
    SetX(X() + SidewaysStep());
    co_yield WaitEndOfFrame();
    // Input comes back past 1.8, without waiting for the final snap to the wall; _isRight still
    // names the old wall until then.
    if (X() > 1.8f) {
      _block = false;
      AudioController::PlayRandomGelmoLanding();
    }
  }
  Trigger("Idle");
  SetX(rightPosition);
  _isRight = true;
  RightCoroutine = Right();
}

// Mirrors Right, except that an active tutorial refuses it outright instead of being asked about
// the move.
Routine PlayerController::Left() {
  if (TutorialController::IsActive()) co_return;
  AudioController::PlayGelmoJump();
  LeftAttackCoroutine = LeftAttack();
  if (std::optional<BossTarget::WallPlace> q = AliveSquirrel()) {
    if (_isUp == q->up && !q->right && _isRight) {
      StartRoutine(LeftAttackCoroutine);
      co_return;
    }
  }
  if (!_isRight) co_return;
  StopAllCoroutinesExcept(LeftCoroutine);
  _block = true;
  Trigger("Left");
  Vector3& scale = transform().scale;
  scale.x = -std::fabs(scale.x);
  while (X() > leftPosition) {
    SetX(X() - SidewaysStep());
    co_yield WaitEndOfFrame();
    if (X() < -1.8f) {
      _block = false;
      AudioController::PlayRandomGelmoLanding();
    }
  }
  AudioController::PlayRandomGelmoLanding();
  Trigger("Idle");
  SetX(leftPosition);
  _isRight = false;
  LeftCoroutine = Left();
}

// Frame time is weighted by PauseFactor: at 0 the countdown stands still, at 1 a shift's 0.5 s
// last about 30 frames at 60 Hz. The rise in ShootCoroutine counts down the same way.
float PlayerController::SpendShiftTime(float timeLeft) const {
  return timeLeft - Time::frameTime() * PauseFactor();
}

// Moves first and then reports whether time is left, so the step of the frame in which the time
// runs out is still taken. A direction of 1 is up, -1 is down.
bool PlayerController::ShiftStep(float timeLeft, float direction) {
  SetOffsetY(offsetY() + direction * VerticalStep());
  if (timeLeft < 0.15f) _block = false;  // input comes back for the shift's last 0.15 s
  return timeLeft > 0;
}

Routine PlayerController::Up() {
  if (!TutorialController::UnPauseUp()) {
    UpCoroutine = Again(&PlayerController::Up);
    co_return;
  }
  StopAllCoroutinesExcept(UpCoroutine);
  _block = true;
  // Set before the rise starts, so a Left or Right on the way compares the squirrel's height with
  // the one the gelmo is heading for.
  _isUp = true;
  float timeLeft = 0.5f;
  do {
    timeLeft = SpendShiftTime(timeLeft);
    co_yield WaitEndOfFrame();
  } while (ShiftStep(timeLeft, 1.0f));
  _isUp = true;
  UpCoroutine = Again(&PlayerController::Up);
}

Routine PlayerController::Down() {
  if (TutorialController::IsActive()) {
    DownCoroutine = Again(&PlayerController::Down);
    co_return;
  }
  StopAllCoroutinesExcept(DownCoroutine);
  _block = true;
  _isUp = false;
  float timeLeft = 0.5f;
  do {
    timeLeft = SpendShiftTime(timeLeft);
    co_yield WaitEndOfFrame();
  } while (ShiftStep(timeLeft, -1.0f));
  _isUp = false;
  DownCoroutine = Again(&PlayerController::Down);
}

// The dashes reuse the sideways step, so they too finish in real time while the time scale
// is 0 and always end on the gelmo's own wall with their flags cleared.
Routine PlayerController::LeftAttack() {
  AudioController::PlayGelmoJump();
  // While this is set, Death ignores hits and OnContactBegin lets a touch on the boss count as a
  // strike.
  _inShootSquirrel = true;
  StopAllCoroutinesExcept(LeftAttackCoroutine);
  _block = true;
  if (_animator) _animator->Fire(Attack);
  transform().angles = {0, 0, -90};
  co_yield WaitRealSeconds(0.25f);
  while (X() > leftPosition) {
    SetX(X() - SidewaysStep());
    if (X() < -1.8f) AudioController::PlayRandomGelmoLanding();
    co_yield WaitEndOfFrame();
  }
  // Back to the right wall, where Left started the dash; _isRight stayed true throughout and needs
  // no update.
  while (X() < rightPosition) {
    SetX(X() + SidewaysStep());
    if (X() > 1.8f) AudioController::PlayRandomGelmoLanding();
    co_yield WaitEndOfFrame();
  }
  Trigger("Idle");
  SetX(rightPosition);
  LeftAttackCoroutine = Again(&PlayerController::LeftAttack);
  transform().angles = {0, 0, 0};
  _inShootSquirrel = false;
  _block = false;
}

// The same dash from the left wall, mirrored. Unlike Right, it holds _block until the gelmo is
// home again.
Routine PlayerController::RightAttack() {
  AudioController::PlayGelmoJump();
  _inShootSquirrel = true;
  StopAllCoroutinesExcept(RightAttackCoroutine);
  _block = true;
  if (_animator) _animator->Fire(Attack);
  transform().angles = {0, 0, 90};
  co_yield WaitRealSeconds(0.25f);
  while (X() < rightPosition) {
    SetX(X() + SidewaysStep());
    if (X() > 1.8f) AudioController::PlayRandomGelmoLanding();
    co_yield WaitEndOfFrame();
  }
  while (X() > leftPosition) {
    SetX(X() - SidewaysStep());
    if (X() < -1.8f) AudioController::PlayRandomGelmoLanding();
    co_yield WaitEndOfFrame();
  }
  Trigger("Idle");
  SetX(leftPosition);
  RightAttackCoroutine = Again(&PlayerController::RightAttack);
  transform().angles = {0, 0, 0};
  _inShootSquirrel = false;
  _block = false;
}

}  // namespace gelmo
