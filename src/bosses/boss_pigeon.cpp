// The pigeon's entry and attack cycle. The cycle only looks at `isActivated` between cycles,
// so activation during the entry starts the first defence window as soon as the entry ends.
// The reach and the retract test the body's height before each step: a body already past the
// far end of either phase moves on without a step, and a frozen game (d of 0) holds them in
// place however long it lasts.
#include "bosses/boss_pigeon.hpp"

#include "audio/audio_controller.hpp"
#include "audio/vibrate_controller.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"

namespace gelmo {
namespace {

constexpr float kEntrySpeed = 5;   // units per second of frame time
constexpr float kReachSpeed = 10;  // units per second of frame time
constexpr float kCameraDepth = 10;

constexpr float kDefenceWait = 4;
constexpr float kWarningWait = 0.5f;
constexpr float kAttackWait = 0.7f;
constexpr float kRestWait = 0.25f;

TriggerBox* HandBox(const SceneObject& pigeon, const char* name) {
  SceneObject* hand = pigeon.FindChild(name);
  return hand ? hand->Find<TriggerBox>() : nullptr;
}

// The talon picture rides at the end of its hand's area, wherever the reach has taken it.
void PlaceTalon(TriggerBox* box) {
  if (!box) return;
  if (SceneObject* talon = box->owner().FindChild("Talon")) {
    Vector3& at = talon->transform().position;
    at.x = box->offset.x;
    at.y = box->offset.y;
  }
}

}  // namespace

void BossPigeon::OnCreate() {
  _animator = owner().FindInChildren<Animator>();
  _body = Find<TriggerBox>();
  GELMO_ASSERT(_body, "the pigeon's body is a box area on its own object");
  leftBox = HandBox(owner(), "leftHand");
  rightBox = HandBox(owner(), "rightHand");
}

void BossPigeon::OnStart() {
  maxHP = HP();
  StartRoutine(ShowBoss());
}

void BossPigeon::OnStep() {
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the run needs a main camera");
  const Vector3 cam = camera->transform().position;
  // Always on the centre line: the spawn side shows only in the mirrored scale.
  transform().position = {cam.x, cam.y + _offsetY, cam.z + kCameraDepth};
}

void BossPigeon::OnFrame() {
  if (!isActivated && HP() <= maxHP / 2) {
    FireTrigger("Defence");
    isActivated = true;
  }
}

void BossPigeon::OnAfterFrame() {
  PlaceTalon(leftBox.get());
  PlaceTalon(rightBox.get());
}

void BossPigeon::FireTrigger(const char* trigger) {
  if (Animator* a = _animator.get()) a->Fire(trigger);
}

float BossPigeon::ReachStep() const {
  return kReachSpeed * Time::frameTime() * PauseFactor();
}

void BossPigeon::MoveHands(float dy) {
  for (TriggerBox* hand : {leftBox.get(), rightBox.get()}) {
    if (hand) hand->offset.y += dy;
  }
}

Routine BossPigeon::ShowBoss() {
  _offsetX = 0;
  _offsetY = kEntryY;
  while (_offsetY > kHoverY) {
    _offsetY -= kEntrySpeed * Time::frameTime() * PauseFactor();
    co_yield WaitEndOfFrame();
  }
  _offsetY = kHoverY;
  FireTrigger("Idle");
  StartRoutine(BossLoop());
}

Routine BossPigeon::BossLoop() {
  for (;;) {
    while (!isActivated) co_yield WaitEndOfFrame();

    isDefence = true;
    AudioController::PlayOwlIdle();
    co_yield WaitRealSeconds(kDefenceWait);

    AudioController::PlayOwlAttack();
    VibrateController::Vibrate();
    co_yield WaitRealSeconds(kWarningWait);

    FireTrigger("Attack");
    isDefence = false;
    AudioController::PlayPigeonTent();
    co_yield WaitRealSeconds(kAttackWait);

    TriggerBox& body = *_body;
    while (body.size.y < kReachHeight) {
      const float d = ReachStep();
      MoveHands(-d);
      body.size.y += d;
      co_yield WaitEndOfFrame();
    }
    while (body.size.y > kRestBody.y) {
      const float d = ReachStep();
      MoveHands(d);
      body.size.y -= d;
      co_yield WaitEndOfFrame();
    }

    body.size = kRestBody;
    for (TriggerBox* hand : {leftBox.get(), rightBox.get()}) {
      if (hand) hand->offset = kRestHand;
    }
    co_yield WaitRealSeconds(kRestWait);
    co_yield WaitEndOfFrame();
  }
}

}  // namespace gelmo
