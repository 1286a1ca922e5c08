// The squirrel's routines. The appearance and the cycle wait on real time; the four moves step
// on frame time times the pause factor and test before they step, so a squirrel already at a
// move's target only snaps to it.
//
// Moves along different axes are independent (a move along the wall may start while a jump
// across is still under way when the game was frozen mid-jump). Along one axis a new move
// stops the one before it: two opposite moves left running together would cancel each other
// out and hold the squirrel in the middle of the shaft, and an old move finishing after a
// newer one would carry it to a wall other than the one `right` names.
#include "bosses/boss_squirrel.hpp"

#include "audio/audio_controller.hpp"
#include "audio/vibrate_controller.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "player/player_controller.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {
namespace {

constexpr float kArrowTime = 1;    // how long an arrow stays up, in game time
constexpr float kArrivalWait = 2;  // at the template's offsets before the first place
constexpr float kWindUpWait = 1;   // from the arrow to the move
constexpr float kRestWait = 3.3f;  // from the start of a move to the next cycle
constexpr float kJumpSpeed = 4 * 1.5f;
constexpr float kClimbSpeed = 2;
constexpr float kScaleY = 2;
constexpr float kFacing = 2;  // the horizontal scale on the right wall; mirrored on the left
constexpr float kCameraDepth = 10;

}  // namespace

UiArrowType BossSquirrel::ArrowOf(bool right, bool up) {
  if (right) return up ? UiArrowType::RightUp : UiArrowType::RightDown;
  return up ? UiArrowType::LeftUp : UiArrowType::LeftDown;
}

void BossSquirrel::OnCreate() {
  _animator = owner().FindInChildren<Animator>();
}

void BossSquirrel::OnStart() {
  StartRoutine(SquirrelInitialization());
}

void BossSquirrel::OnStep() {
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the run needs a main camera");
  const Vector3 cam = camera->transform().position;
  transform().position = {cam.x + _offsetX, cam.y + _offsetY, cam.z + kCameraDepth};
  // Replaces the spawner's mirroring for the spawn side from the first step on.
  transform().scale = {directionX, kScaleY, 0};
}

void BossSquirrel::OnContactBegin(TriggerBox& other) {
  if (PlayerController* player = TouchedPlayer(other)) player->Death(true);
}

float BossSquirrel::MoveStep(float speed) const {
  return speed * Time::frameTime() * PauseFactor();
}

void BossSquirrel::StartMove(Routine& slot, Routine move) {
  if (!slot.done()) slot.Stop();
  slot = move;
  StartRoutine(slot);
}

Routine BossSquirrel::SquirrelInitialization() {
  // The first place is across the shaft from the gelmo and at its other height.
  MainController* main = MainController::instance.get();
  PlayerController* player = main ? main->PlayerController() : nullptr;
  GELMO_ASSERT(player, "the squirrel fights in a run, which has a registered player");
  const bool toRight = !player->_isRight;
  const bool toUp = !player->_isUp;
  UiArrowController::ShowRightUp(ArrowOf(toRight, toUp), kArrowTime);
  co_yield WaitRealSeconds(kArrivalWait);
  _offsetX = toRight ? kRightX : kLeftX;
  _offsetY = toUp ? kUpperY : kLowerY;
  right = toRight;
  up = toUp;
  StartRoutine(Controller());
}

Routine BossSquirrel::Controller() {
  for (;;) {
    const bool across = Random::Int(0, 2) == 0;
    UiArrowController::ShowRightUp(across ? ArrowOf(!right, up) : ArrowOf(right, !up), kArrowTime);
    AudioController::PlaySquirrelBeforeJump();
    VibrateController::Vibrate();
    co_yield WaitRealSeconds(kWindUpWait);

    AudioController::PlaySquirrelJump();
    if (across) StartMove(_moveX, right ? Left() : Right());
    else StartMove(_moveY, up ? Down() : Up());
    // The landing is heard while the move is still under way.
    AudioController::PlayRandomSquirrelLanding();
    co_yield WaitRealSeconds(kRestWait);
    AudioController::PlayOwlAttack();
  }
}

Routine BossSquirrel::Right() {
  directionX = kFacing;
  right = true;
  if (Animator* a = _animator.get()) a->Fire(Jump);
  while (_offsetX < kRightX) {
    _offsetX += MoveStep(kJumpSpeed);
    co_yield WaitEndOfFrame();
  }
  _offsetX = kRightX;
}

Routine BossSquirrel::Left() {
  directionX = -kFacing;
  right = false;
  if (Animator* a = _animator.get()) a->Fire(Jump);
  while (_offsetX > kLeftX) {
    _offsetX -= MoveStep(kJumpSpeed);
    co_yield WaitEndOfFrame();
  }
  _offsetX = kLeftX;
}

Routine BossSquirrel::Up() {
  up = true;
  while (_offsetY < kUpperY) {
    _offsetY += MoveStep(kClimbSpeed);
    co_yield WaitEndOfFrame();
  }
  _offsetY = kUpperY;
}

Routine BossSquirrel::Down() {
  up = false;
  while (_offsetY > kLowerY) {
    _offsetY -= MoveStep(kClimbSpeed);
    co_yield WaitEndOfFrame();
  }
  _offsetY = kLowerY;
}

}  // namespace gelmo
