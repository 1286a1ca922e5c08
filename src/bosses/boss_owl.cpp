// The owl's four routines. The entry starts the pattern spawning and the swoop rhythm; the
// spawning only asks `isAttack` between steps, so a swoop delays the next step without
// restarting the pattern. Every wait is on real time and every movement on frame time times
// the pause factor: while the game is frozen the owl keeps its rhythm (and keeps placing
// hazards, which stand still with everything else) but does not move.
#include "bosses/boss_owl.hpp"

#include "audio/audio_controller.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "run/game_controller.hpp"
#include "stage/main_controller.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {
namespace {

constexpr float kNone = -1;

// Horizontal speeds of the slide to a wall; vertical ones of the entry and of the dive.
constexpr float kSlideSpeed = 3;
constexpr float kEntrySpeed = 5;
constexpr float kDiveSpeed = 10;

constexpr float kStepWait = 0.5f;    // between two steps of a pattern
constexpr float kIdleWait = 7;       // hovering between swoops
constexpr float kWindUpWait = 0.5f;  // from the attack cry to the swoop
constexpr float kSwoopCheck = 0.5f;  // how often the rhythm looks whether a swoop ended
constexpr float kAwayWait = 3;       // below the shaft before coming back
constexpr float kCameraDepth = 10;   // in front of the walls, behind nothing

// One pattern a row, its steps in columns.
// clang-format off
std::vector<BossOwl::Pattern> BuildPatterns() {
  const float n = kNone;
  return {
      {{1, n}, {n, n}, {n, 1}, {n, n}, {1, n}, {n, n}, {n, 1}, {n, n}, {0, 0}, {n, n}, {n, n}, {3, 3}},
      {{1, n}, {n, n}, {n, 2}, {n, n}, {1, 0}, {n, n}, {n, 2}, {n, n}, {1, n}},
      {{1, n}, {n, n}, {n, n}, {n, 5}, {n, n}, {2, n}, {n, n}, {0, 0}, {n, n}, {1, 1}, {n, n}, {n, n}, {6, n}},
      {{2, 1}, {n, n}, {0, n}, {n, n}, {n, n}, {3, n}, {n, n}, {2, 1}, {n, n}, {n, n}, {3, n}, {n, n}, {n, 2}},
      {{6, n}, {n, n}, {n, 1}, {n, n}, {1, 0}, {n, n}, {n, n}, {1, 3}, {n, n}, {1, 0}, {n, n}, {n, n}, {5, 3}},
  };
}
// clang-format on

}  // namespace

BossOwl::BossOwl() : _patterns(BuildPatterns()) {}

void BossOwl::OnCreate() {
  _animator = owner().FindInChildren<Animator>();
}

void BossOwl::OnStart() {
  _currentPattern = Random::Int(0, int(_patterns.size()));
  StartRoutine(ShowBoss());
}

void BossOwl::OnFrame() {
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the run needs a main camera");
  const Vector3 cam = camera->transform().position;
  transform().position = {cam.x + _offsetX, cam.y + _offsetY, cam.z + kCameraDepth};
}

float BossOwl::MoveStep(float speed) const {
  return speed * Time::frameTime() * PauseFactor();
}

void BossOwl::FireTrigger(const char* trigger) {
  if (Animator* a = _animator.get()) a->Fire(trigger);
}

Routine BossOwl::ShowBoss() {
  _offsetX = 0;
  _offsetY = kEntryY;
  while (_offsetY > kHoverY) {
    _offsetY -= MoveStep(kEntrySpeed);
    co_yield WaitEndOfFrame();
  }
  _offsetY = kHoverY;
  FireTrigger("Idle");
  StartRoutine(BossLoop());
  StartRoutine(AttackLoop());
  TutorialController::ShowBossStep();
}

Routine BossOwl::BossLoop() {
  for (;;) {
    while (isAttack) co_yield WaitEndOfFrame();

    const Vector2 step = _patterns[size_t(_currentPattern)][size_t(_currentEnemy)];
    const int right = int(step.x);
    const int left = int(step.y);
    GameController* game = MainController::instance->GameController();
    GELMO_ASSERT(game, "the owl fights in a run, which has a world controller");
    if (right != -1) game->CreateEnemy(right, 1);
    if (left != -1) game->CreateEnemy(left, -1);

    ++_currentEnemy;
    if (_currentEnemy < int(_patterns[size_t(_currentPattern)].size())) {
      co_yield WaitRealSeconds(kStepWait);
      co_yield WaitEndOfFrame();
    } else {
      // The next pattern is drawn afresh, so the same one may come again.
      _currentPattern = Random::Int(0, int(_patterns.size()));
      _currentEnemy = 0;
      co_yield WaitRealSeconds(kStepWait);
      co_yield WaitRealSeconds(kStepWait);
      co_yield WaitEndOfFrame();
    }
  }
}

Routine BossOwl::AttackLoop() {
  AudioController::PlayOwlIdle();
  co_yield WaitRealSeconds(kIdleWait);
  for (;;) {
    AudioController::PlayOwlAttack();
    co_yield WaitRealSeconds(kWindUpWait);
    isAttack = true;
    StartRoutine(Attack());
    while (isAttack) co_yield WaitRealSeconds(kSwoopCheck);
    AudioController::PlayOwlIdle();
    co_yield WaitRealSeconds(kIdleWait);
  }
}

Routine BossOwl::Attack() {
  const bool toRight = Random::Int(0, 2) == 1;
  if (toRight) {
    while (_offsetX < kWallX) {
      _offsetX += MoveStep(kSlideSpeed);
      co_yield WaitEndOfFrame();
    }
    _offsetX = kWallX;
  } else {
    while (_offsetX > -kWallX) {
      _offsetX -= MoveStep(kSlideSpeed);
      co_yield WaitEndOfFrame();
    }
    _offsetX = -kWallX;
    AudioController::PlayOwlFall();
  }
  FireTrigger("Attack");

  // Left wherever the last step put it, just past the bottom: it is out of view anyway.
  while (_offsetY > kDiveBottomY) {
    _offsetY -= MoveStep(kDiveSpeed);
    co_yield WaitEndOfFrame();
  }
  co_yield WaitRealSeconds(kAwayWait);

  _offsetX = 0;
  _offsetY = kEntryY;
  while (_offsetY > kHoverY) {
    _offsetY -= MoveStep(kEntrySpeed);
    co_yield WaitEndOfFrame();
  }
  isAttack = false;
  _offsetY = kHoverY;
  FireTrigger("Idle");
}

}  // namespace gelmo
