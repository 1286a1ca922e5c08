/*
 * Each physics step moves the projectile, and the first one to end low enough latches the burst
 * and starts Divide. That routine waits, spawns both copies under the same parent, places them
 * where the projectile is by then, and destroys it.
 */
#include "hazards/bullet_split.hpp"

#include "audio/audio_controller.hpp"
#include "platform/animator.hpp"
#include "platform/time.hpp"
#include "player/player_controller.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

void BulletSplit::OnStep() {
  Transform& t = transform();
  t.position -= t.up() * (PauseFactor() * _speed * Time::stepTime());
  // Tested after the move: with the camera at 100, the first step ending at 110 or lower passes.
  if (!_isBoomed && t.position.y <= CameraHeight() + kSplitHeight) {
    _isBoomed = true;
    if (Animator* animator = Find<Animator>()) animator->Fire("Boom");
    StartRoutine(Divide());
  }
}

Routine BulletSplit::Divide() {
  // Game time: a paused run still finishes a burst that has begun.
  co_yield WaitSeconds(kBurstSeconds);
  AudioController::PlayExploit();

  GELMO_ASSERT(BulletTemplate && BulletTemplateAngle, "a splitting projectile needs both copies' templates");
  Transform* parent = transform().parent();
  SceneObject* straight = Spawn(BulletTemplate, parent);
  SceneObject* angled = Spawn(BulletTemplateAngle, parent);
  DynamicObject* angledMotion = angled->Find<DynamicObject>();
  GELMO_ASSERT(angledMotion, "the angled copy's template carries a DynamicObject");
  angledMotion->SetSpeed(kAngleSpeedFactor * Speed());

  const Vector3 here = transform().position;
  // A reference into the copy's transform, so the assignment below already places it before SetUp
  // takes its direction from there.
  Vector3& angledAt = angled->transform().position;
  angledAt = here + Vector3{IsRight() ? -0.1f : 0.25f, 0, 0};

  MainController* main = MainController::instance.get();
  PlayerController* player = main ? main->PlayerController() : nullptr;
  GELMO_ASSERT(player, "the angled copy aims at the registered player");
  const Vector3 gelmo = player->transform().position;
  // For a right-side projectile and a gelmo at height 100 with _isUp set, the aim is x -2.06, y
  // 103.75.
  const Vector3 aim{IsRight() ? -kWallX : kWallX, gelmo.y + (player->_isUp ? 3.75f : 4.75f), gelmo.z};
  // The copy moves against its up axis, so pointing up away from the aim sends it there.
  angled->transform().SetUp(angledAt - aim);

  straight->transform().position = here + Vector3{0, 0, 1};
  Destroy(&owner());
}

}  // namespace gelmo
