// The world controller of a run. Before its first frame it starts the run (run music, the
// default setting, the first wall pair, the hazard spawner and the one-second speed-up timer);
// it owns the setting (default, autumn, city), lays wall pairs ahead of the rising camera,
// creates bosses on request and answers whether one is alive.
//
// The spawner is a routine on real time, so spawning keeps its rhythm whatever the time scale;
// a slot's delay counts spawn passes, not seconds. Slots and enemy types are fixed by the game
// (see kSlotTypes in the .cpp); the templates, chances and reset delays come from the scene.
//
// Sits on the main camera's object: the walls find it there.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/bosses.hpp"
#include "data/counts.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

class GameController : public Component {
 public:
  GELMO_COMPONENT(GameController)

  // Enemy types the game refers to by number (indices into `_objects`).
  static constexpr int kOwlType = BossOf(BossId::Owl).enemyType;
  static constexpr int kPigeonType = BossOf(BossId::Pigeon).enemyType;
  static constexpr int kSquirrelType = BossOf(BossId::Squirrel).enemyType;
  static constexpr int kSplitType = kSplitEnemyType;
  static constexpr int kEnemyTypeCount = gelmo::kEnemyTypeCount;
  static constexpr int kSlotCount = kSpawnSlotCount;
  static constexpr float kWallSlotHeight = 10.24f;

  // Hears every CreateEnemy that chose its side: the type, the side (-1 left, +1 right) and
  // whether the copy was placed (false: refused on the squirrel's side). For tools (the trace);
  // nothing in the game sets it.
  using SpawnWatcher = void (*)(int enemyType, int side, bool placed);
  static inline SpawnWatcher spawnWatcher = nullptr;

  // The setting every run starts in (0 in play; a developer flag sets it): the run goes on as
  // if the bosses before it were beaten, their skins left as the save has them.
  static inline int startSetting = 0;

  // --- set in the scene ---------------------------------------------------------------
  std::vector<SceneObject*> _objects;     // templates by enemy type, at least 17
  std::vector<int> _objectsDelays;        // per slot: the delay set after the slot fired
  std::vector<float> _objectsChances;     // per slot: chance of firing in a pass, 0..1
  std::vector<SpriteId> _backgrounds;     // per setting
  Ref<SceneObject> _world;                // parent of every wall and spawned object
  std::vector<SceneObject*> _leftWalls;   // per setting
  std::vector<SceneObject*> _rightWalls;  // per setting

  void OnStart() override;
  // The background of every setting, on the Background object's view.
  void ListSprites(std::vector<SpriteChoice>& out) const override;

  // The setting: 0 default, 1 autumn, 2 city. A value above 2 wraps to 0; the background
  // (the SpriteView of the object tagged "Background") changes at once.
  int GameState() const { return _gameState; }
  void SetGameState(int value);
  void SetDefault() { SetGameState(0); }
  void SetAutumn() { SetGameState(1); }
  void SetCity() { SetGameState(2); }

  // The boss last selected, by its row in the boss table: -1 none, 0 owl, 1 squirrel,
  // 2 pigeon. Writing one past the last row selects the first; every write creates the
  // selected boss at once.
  int SelectBoss() const { return _selectBoss; }
  void SetSelectBoss(int value);
  void CreateBoss();
  void CreateOwl() { CreateEnemy(kOwlType, 0); }
  void CreateSquirrel() { CreateEnemy(kSquirrelType, 0); }
  void CreatePigeon() { CreateEnemy(kPigeonType, 0); }
  void CreateSplit() { CreateEnemy(kSplitType, 0); }

  // Lays the next wall pair at the next wall slot and moves the slot on by three.
  void CreateWalls();
  // One tick of the speed-up timer: every 60 ticks counted while the run plays the time scale
  // grows by 0.04, up to 1.25.
  void IncreaseTimer();
  // Time scale 1, then back to the menu.
  void Restart();

  bool IsBossAlive() const;
  bool IsOwlAlive() const;
  bool IsSquirrelAlive() const;

  // --- the spawner ----------------------------------------------------------------------
  // Spawns `_objects[enemyType]` on side `offset` (-1 left, +1 right, 0 balanced random).
  // False when the squirrel boss sits on that side and nothing was placed.
  bool CreateEnemy(int enemyType, int offset = 0);
  // The balanced random side alone (moves the balance like a random spawn does).
  int GetRandomOffset();
  void InitDelays();
  void DecreaseDelays();
  Routine EnemyCreatingControl();
  // One pass over the six slots followed by the delays' countdown; true when the last spawn
  // of the pass was placed. The routine runs it once per wait.
  bool SpawnPass();

  // Read-only views of the run state, for the score board, tools and tests.
  int TimerSeconds() const { return _timerSeconds; }
  uint32_t WallCount() const { return _wallCount; }
  const std::map<int, int>& Delays() const { return _delays; }
  int CurrentChance() const { return currentChance; }

 private:
  int _timerSeconds = 0;
  uint32_t _wallCount = 3;
  std::map<int, int> _delays;
  int _gameState = 0;
  int _selectBoss = -1;
  int currentChance = 1;
};

}  // namespace gelmo
