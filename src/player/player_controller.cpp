#include "player/player_controller.hpp"

#include <cmath>

#include "audio/audio_controller.hpp"
#include "bosses/boss.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/store.hpp"
#include "platform/time.hpp"
#include "progress/save_keys.hpp"
#include "run/camera_controller.hpp"
#include "run/game_controller.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {

void PlayerController::OnCreate() {
  _animator = Find<Animator>();
  _spriteRenderer = Find<SpriteView>();
}

void PlayerController::OnStart() {
  attackPower = RunSeed::PowerBonus() ? 2 : 1;
  SetAdditionPower(1);
  JumpCoroutine = Jump();
  RightCoroutine = Right();
  LeftCoroutine = Left();
  UpCoroutine = Up();
  DownCoroutine = Down();
  lastTimeHit = Time::realTime();
}

float PlayerController::PauseFactor() const {
  MainController* main = MainController::instance.get();
  return main ? main->pause : 1.0f;
}

void PlayerController::Trigger(const char* name) {
  if (_animator) _animator->Fire(name);
}

void PlayerController::OnFrame() {
  // A new shot or dash may strike again once the last one is over.
  if (!_inShoot && !_inShootSquirrel) _struckThisAttack = false;
  // Touch: only the first touch is read, and each frame is classified from that frame's
  // movement alone.
  if (Input::TouchCount() > 0) {
    Touch touch = Input::TouchAt(0);
    Vector2 d = touch.delta;
    touchTimer += Time::frameTime() * PauseFactor();
    bool ended = touch.phase == FingerPhase::Up;
    if (ended && std::fabs(d.y) < 5 && std::fabs(d.x) < 5 && !_block) {
      AudioController::PlayGelmoJump();
      StartRoutine(JumpCoroutine);
    } else if (d.x > kSwipeThreshold && touchTimer < 0.5f && !_block) {
      RightCoroutine = Right();
      StartRoutine(RightCoroutine);
    } else if (d.x < -kSwipeThreshold && touchTimer < 0.5f && !_block) {
      LeftCoroutine = Left();
      StartRoutine(LeftCoroutine);
    } else if (d.y > kSwipeThreshold && !_block) {
      StartRoutine(UpCoroutine);
    } else if (d.y < -kSwipeThreshold && !_block) {
      StartRoutine(DownCoroutine);
    }
    if (ended) touchTimer = 0;
  }

  // Keys: the first one pressed this frame, independent of the touch.
  if (!_block) {
    if (Input::KeyPressed(Key::W)) {
      StartRoutine(UpCoroutine);
    } else if (Input::KeyPressed(Key::S)) {
      StartRoutine(DownCoroutine);
    } else if (Input::KeyPressed(Key::D)) {
      RightCoroutine = Right();
      StartRoutine(RightCoroutine);
    } else if (Input::KeyPressed(Key::A)) {
      LeftCoroutine = Left();
      StartRoutine(LeftCoroutine);
    } else if (Input::KeyPressed(Key::Q)) {
      AudioController::PlayGelmoJump();
      StartRoutine(JumpCoroutine);
    }
  }

  PositionUpdate();
}

void PlayerController::PositionUpdate() {
  CameraController* cam = _camera.get();
  float camY = cam ? cam->transform().WorldPosition().y : 0.0f;
  Transform& t = transform();
  if (_inShoot) {
    t.angles = {0, 0, 180};
    t.position = {targetPositionX, camY - 1.5f + _offsetFist, 2};
  } else if (_inShootSquirrel) {
    t.position = {t.position.x, camY + _offsetY - 3.5f, 2};
  } else {
    t.angles = {180, 0, 0};
    t.position = {t.position.x, camY + _offsetY - 3.5f, 2};
  }
}

void PlayerController::StopAllCoroutinesExcept(const Routine& routine) {
  // A stopped move does not run its ending steps: the flags and triggers it set stay.
  if (!(UpCoroutine == routine)) {
    UpCoroutine.Stop();
    UpCoroutine = Up();
  }
  if (!(DownCoroutine == routine)) {
    DownCoroutine.Stop();
    DownCoroutine = Down();
  }
  if (!(RightCoroutine == routine)) {
    RightCoroutine.Stop();
    RightCoroutine = Right();
  }
  if (!(LeftCoroutine == routine)) {
    LeftCoroutine.Stop();
    LeftCoroutine = Left();
  }
  if (!(JumpCoroutine == routine)) {
    JumpCoroutine.Stop();
    JumpCoroutine = Jump();
  }
}

void PlayerController::CheckPosition(int /*changeSkin*/) {
  leftPosition = -1.998f;
  rightPosition = 1.998f;
}

float PlayerController::JumpStep() const {
  return _speed * Time::frameTime() * PauseFactor();
}

float PlayerController::SidewaysStep() const {
  float scale = Time::scale();
  if (scale > 0) return 2.0f * _speed * Time::frameTime() * PauseFactor() * (0.75f / scale);
  // While the time scale is 0 (the pause screen, a tutorial step waiting) the frame time is
  // 0 and the formula above would be 0 x infinity. The time scale cancels out of it anyway
  // (a crossing takes the same real time at every game speed), so a crossing under way
  // finishes in real time at its usual pace and ends at its wall with its normal ending
  // steps, clearing _block. Frame time is capped the same way the app caps it.
  float real = std::min(Time::realFrameTime(), float(Time::kMaxFrameDelta));
  return kCrossingFactor * _speed * real * PauseFactor();
}

float PlayerController::VerticalStep() const {
  return kShiftSpeed * Time::frameTime() * PauseFactor();
}

std::optional<Boss::WallPlace> PlayerController::AliveSquirrel() const {
  MainController* main = MainController::instance.get();
  GameController* game = main ? main->GameController() : nullptr;
  if (!game || !game->IsSquirrelAlive()) return std::nullopt;
  SceneObject* object = FindTagged("Boss");
  Boss* boss = object ? object->Find<Boss>() : nullptr;
  return boss ? boss->WallPosition() : std::nullopt;
}

}  // namespace gelmo
