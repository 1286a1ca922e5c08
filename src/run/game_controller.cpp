#include "run/game_controller.hpp"

#include <algorithm>
#include <string>

#include "audio/audio_controller.hpp"
#include "bosses/boss_squirrel.hpp"
#include "platform/app.hpp"
#include "platform/assert.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "stage/dynamic_object.hpp"
#include "stage/main_controller.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {
namespace {

// Per spawn slot: the enemy type it places in the default, autumn and city settings.
constexpr int kSlotTypes[GameController::kSlotCount][3] = {
    {0, 0, 0}, {1, 8, 9}, {2, 11, 12}, {3, 3, 16}, {4, 4, 14}, {5, 5, 15},
};
// Per spawn slot: passes to wait before the slot may fire for the first time in a run.
constexpr int kFirstDelays[GameController::kSlotCount] = {2, 5, 4, 2, 7, 7};

// From a scale of 1, six steps reach 1.24; the seventh would make 1.28 and is cut to 1.25.
constexpr float kSpeedUpStep = 0.04f;
constexpr float kMaxTimeScale = 1.25f;
constexpr int kSecondsPerSpeedUp = 60;

float PauseFactor() {
  return MainController::instance->pause;
}

// The bosses come only from CreateBoss and the Create… entry points, never from a slot.
constexpr bool SlotsPlaceHazardsOnly() {
  for (const auto& types : kSlotTypes)
    for (int type : types)
      if (type < 0 || type >= kEnemyTypeCount || BossOfEnemyType(type)) return false;
  return true;
}
static_assert(SlotsPlaceHazardsOnly(), "a spawn slot's enemy type is out of range or a boss's");

// Whether the living boss, if any, is this one.
bool IsAlive(BossId id) {
  SceneObject* boss = FindTagged("Boss");
  return boss && NamesBoss(boss->name(), id);
}

}  // namespace

void GameController::OnStart() {
  if (AudioController* audio = AudioController::Instance()) audio->GameTheme();
  SetGameState(startSetting);
  // The boss of each setting before it counts as beaten: the next one comes next.
  if (startSetting > 0) _selectBoss = startSetting - 1;
  CreateWalls();
  InitDelays();
  StartRoutine(EnemyCreatingControl());
  CallRepeating("IncreaseTimer", &GameController::IncreaseTimer, 1.0f, 1.0f);
}

void GameController::ListSprites(std::vector<SpriteChoice>& out) const {
  SceneObject* background = FindTagged("Background");
  const SpriteView* picture = background ? background->Find<SpriteView>() : nullptr;
  // Without a Background view or any backgrounds nothing is listed, where SetGameState would
  // assert.
  if (!picture || _backgrounds.empty()) return;
  // As the strips do: the setting shown and the next one.
  const size_t setting = size_t(_gameState) % _backgrounds.size();
  out.push_back({picture, _backgrounds[setting]});
  // With three backgrounds and setting 2 the next one wraps to index 0.
  out.push_back({picture, _backgrounds[(setting + 1) % _backgrounds.size()]});
}

void GameController::SetGameState(int value) {
  if (value > 2) value = 0;
  GELMO_ASSERT(value >= 0, "a setting is 0, 1 or 2");
  GELMO_ASSERT(_backgrounds.size() >= 3, "the world controller needs a background per setting");
  // Compared before the assignment below, which would hide the change.
  if (value != _gameState) Scenes::SpritesChanged();  // the settings listed move on
  _gameState = value;
  SceneObject* background = FindTagged("Background");
  GELMO_ASSERT(background, "the run scene needs an object tagged Background");
  SpriteView* picture = background->Find<SpriteView>();
  GELMO_ASSERT(picture, "the Background object needs a SpriteView");
  picture->sprite = _backgrounds[size_t(value)];
}

void GameController::SetSelectBoss(int value) {
  // One past the last boss is the one overflow of the score counter's "previous + 1";
  // anything else out of range is kept and makes CreateBoss do nothing.
  if (value == kBossCount) value = 0;
  _selectBoss = value;
  CreateBoss();
}

void GameController::CreateBoss() {
  if (const BossInfo* boss = BossSelected(_selectBoss)) CreateEnemy(boss->enemyType, 0);
}

void GameController::CreateWalls() {
  GELMO_ASSERT(_leftWalls.size() >= 3 && _rightWalls.size() >= 3,
               "the world controller needs a left and a right wall per setting");
  GELMO_ASSERT(_world.alive(), "the world controller needs its world node");
  // The count starts at 3 and grows by 3, so the first pair laid here sits at 3 * 10.24 = 30.72
  // and the next at 61.44.
  const Vector3 slot{0, float(_wallCount) * kWallSlotHeight, -1};
  SceneObject* left = Spawn(_leftWalls[size_t(_gameState)], &_world->transform());
  left->transform().position = slot;
  SceneObject* right = Spawn(_rightWalls[size_t(_gameState)], &_world->transform());
  right->transform().position = slot;
  _wallCount += 3;
}

void GameController::IncreaseTimer() {
  // A tick during a pause is dropped without resetting the count: 59 counted seconds stay 59 until
  // play resumes.
  if (!(PauseFactor() > 0.0001f)) return;
  ++_timerSeconds;
  if (_timerSeconds >= kSecondsPerSpeedUp) {
    _timerSeconds = 0;
    Time::SetScale(std::min(Time::scale() + kSpeedUpStep, kMaxTimeScale));
  }
}

void GameController::Restart() {
  Time::SetScale(1);
  Scenes::Load(0);
}

bool GameController::IsBossAlive() const {
  return FindTagged("Boss") != nullptr;
}

bool GameController::IsOwlAlive() const {
  return IsAlive(BossId::Owl);
}

bool GameController::IsSquirrelAlive() const {
  return IsAlive(BossId::Squirrel);
}

// --- the spawner ------------------------------------------------------------------------

int GameController::GetRandomOffset() {
  // Left with probability currentChance / 3; the balance moves toward the other side, so
  // from 0 the next side is surely right and from 3 surely left.
  const int side = Random::Int(0, 3) < currentChance ? -1 : 1;
  // Starting at 1, a draw of 0 goes left and lowers the chance to 0; no draw is below 0, so the
  // next side is right and the chance returns to 1.
  currentChance += side;
  return side;
}

bool GameController::CreateEnemy(int enemyType, int offset) {
  GELMO_ASSERT(enemyType >= 0 && size_t(enemyType) < _objects.size() && _objects[size_t(enemyType)],
               "no template for this enemy type");
  if (BossOfEnemyType(enemyType)) {
    if (AudioController* audio = AudioController::Instance()) audio->BossTheme();
  }
  const int side = offset == 0 ? GetRandomOffset() : offset;

  if (IsSquirrelAlive()) {
    BossSquirrel* squirrel = FindTagged("Boss")->Find<BossSquirrel>();
    GELMO_ASSERT(squirrel, "a boss named Squirrel carries a BossSquirrel");
    if ((side == -1 && !squirrel->right) || (side == 1 && squirrel->right)) {
      if (spawnWatcher) spawnWatcher(enemyType, side, false);
      return false;
    }
  }

  GELMO_ASSERT(_world.alive(), "the world controller needs its world node");
  const SceneObject* original = _objects[size_t(enemyType)];
  SceneObject* copy = Spawn(original, &_world->transform());
  DynamicObject* dynamic = copy->Find<DynamicObject>();
  GELMO_ASSERT(dynamic, "every spawnable template carries a DynamicObject");
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the run needs a main camera");

  const Vector3 scale = original->transform().scale;
  copy->transform().scale = {scale.x * float(side), scale.y, 0};
  copy->transform().position = {dynamic->OffsetX() * float(side),
                                camera->transform().position.y + dynamic->OffsetY(), 1};
  dynamic->SetIsRight(side == 1);
  if (spawnWatcher) spawnWatcher(enemyType, side, true);
  return true;
}

void GameController::InitDelays() {
  for (int slot = 0; slot < kSlotCount; ++slot) _delays[slot] = kFirstDelays[slot];
}

void GameController::DecreaseDelays() {
  // Delays stop at 0, the value SpawnPass reads as ready.
  for (auto& [slot, delay] : _delays)
    if (delay >= 1) --delay;
}

bool GameController::SpawnPass() {
  GELMO_ASSERT(_delays.size() >= size_t(kSlotCount), "InitDelays runs before the first spawn pass");
  GELMO_ASSERT(_objectsChances.size() >= size_t(kSlotCount) && _objectsDelays.size() >= size_t(kSlotCount),
               "the spawner needs a chance and a delay per slot");
  bool spawned = false;
  // While the owl is alive it places its own objects; the delays still count down.
  if (!IsOwlAlive()) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      int& delay = _delays[slot];
      if (delay != 0) continue;
      // A failed draw leaves the delay at 0, so the slot tries again on the next pass.
      if (Random::Unit() > _objectsChances[size_t(slot)]) continue;
      // Slot 1 in the city setting, for example, gives type 9.
      const int type = kSlotTypes[slot][_gameState];
      spawned = CreateEnemy(type, 0);
      // Set even when the spawn was refused. The countdown below already takes one off in this
      // pass, so a delay of 5 lets the slot try again on the fifth pass from here.
      delay = _objectsDelays[size_t(slot)];
      // Only the slot-0 object lets the pass go on to another slot.
      if (type > 0) break;
    }
  }
  DecreaseDelays();
  return spawned;
}

Routine GameController::EnemyCreatingControl() {
  co_yield WaitRealSeconds(3);
  for (;;) {
    // No pass runs while the tutorial or a pause holds, so the slot delays freeze too; play is
    // noticed again within about a second.
    if (TutorialController::IsActive() || PauseFactor() != 1.0f) {
      co_yield WaitRealSeconds(1);
      continue;
    }
    const bool spawned = SpawnPass();
    // The wait sets how long a delay lasts: five passes take about half a second when nothing is
    // placed, and up to five seconds when each one places something.
    co_yield WaitRealSeconds(spawned ? 1.0f : 0.1f);
  }
}

}  // namespace gelmo
