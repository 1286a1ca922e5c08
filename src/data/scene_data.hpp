// The numbers and texts the two scenes are built from, as loaded from assets/scene_data.json.
//
// The scene builders in scenes/ create objects and components in code; everything a scene
// editor would hold (speeds, spawn offsets, trigger areas, hit points, chances, delays, prices,
// tutorial steps...) comes from here so it can be tuned without a rebuild. The structs mirror the
// file section by section. JSON keys are the names of the fields they set (`_speed`,
// `_objectsChances`, `isDefence`); the C++ members drop the leading underscore.
//
// Loading is strict: every key must be present, no unknown key is accepted, every value is
// type- and range-checked, and the few rules the game's code relies on (boss names, the boss
// tutorial step, wall names, ...) are checked too. A failure gives one line naming the file, the
// JSON path and what was expected. See docs/scene_data.md for units and the reasoning behind the
// tuning.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/bosses.hpp"
#include "data/counts.hpp"
#include "platform/math.hpp"

namespace gelmo {

// Number of enemy templates (indices 0 to 16 of GameController._objects) and spawn slots.
inline constexpr std::size_t kEnemyTemplateCount = kEnemyTypeCount;
inline constexpr std::size_t kDataSkinCount = kSkinCount;
inline constexpr std::size_t kDataSettingCount = kSettingCount;
// Index of the tutorial step shown when the first owl arrives.
inline constexpr std::size_t kBossTutorialStep = 5;

// A trigger area: size and offset in the object's local units (world units at scale 1).
struct BoxData {
  Vector2 size;
  Vector2 offset;
};

struct CameraData {
  Vector2 baseResolution;    // _baseResolution: the screen size the view is 10 units high on
  Vector3 startPosition;     // the camera's local position when the run scene loads
  float shakeAmount = 0;     // _shakeAmount (ShakeController)
  float decreaseFactor = 0;  // _decreaseFactor (ShakeController)
  BoxData clearArea;         // ClearController's trigger area, a child of the camera
};

// Show and hide animation lengths of a panel, in unscaled seconds (the pause panel animates
// while the time scale is 0).
struct PanelAnimationData {
  float showSeconds = 0;
  float hideSeconds = 0;
};

struct PlayerData {
  float speed = 0;           // _speed, world units per second
  Vector3 startPosition;     // local position; x is -2.06 on the left wall, 2.06 on the right
  Vector2 scale;             // local scale; ContinueAfterShoot writes (+-2.5, -2.5)
  bool isRight = false;      // _isRight, agrees with the side of startPosition
  bool isUp = false;         // _isUp
  float offsetY = 0;         // _offsetY, 0 (lower) to 2 (upper)
  BoxData box;               // the gelmo's trigger area, local units
  PanelAnimationData popup;  // the run-over popup's "Show" / "Hide" animations
};

struct SpawnerData {
  std::array<float, kSpawnSlotCount> objectsChances{};  // _objectsChances, each in [0, 1]
  std::array<int, kSpawnSlotCount> objectsDelays{};     // _objectsDelays, in spawn passes
};

// The component a template carries, which decides how its copies behave. A boss template's
// component is named in its boss row ("BossOwl"); which boss it is, is the template's `boss`.
enum class EnemyComponent {
  Power,
  Spike,
  SpikeMoving,
  Bullet,
  BulletSin,
  BulletSplit,
  Boss,
};

// BulletTemplate / BulletTemplateAngle of a splitting projectile: plain straight projectiles.
struct BulletCopyData {
  std::string name;
  std::string tag;
  float speed = 0;  // _speed; the angled copy's is replaced by 6 x the splitter's at the split
  Vector2 scale;
  BoxData box;
};

struct EnemyTemplateData {
  std::string name;  // copies' names contain it; "Owl", "City", "Pigeon"... are tested in code
  std::string tag;   // "Enemy" for everything the clean-up area removes, "Boss" for bosses
  EnemyComponent component = EnemyComponent::Spike;
  const BossInfo* boss = nullptr;  // the boss's row, for the component Boss only
  float speed = 0;                 // _speed, world units per second of game time
  float offsetX = 0;               // _offsetX, distance from the centre line, multiplied by the side
  float offsetY = 0;               // _offsetY, spawn height above the camera
  Vector2 scale;                   // template scale; a left-side copy gets x mirrored
  BoxData box;                     // the first trigger area (a boss's body)
  std::optional<BulletCopyData> bulletTemplate;       // BulletSplit only
  std::optional<BulletCopyData> bulletTemplateAngle;  // BulletSplit only
};

struct WallData {
  std::array<std::string, kDataSettingCount> leftWalls;   // _leftWalls template names, contain "Left"
  std::array<std::string, kDataSettingCount> rightWalls;  // _rightWalls template names, no "Left"
  float innerFaceX = 0;          // distance of each wall's inner face from the centre line
  float thickness = 0;           // how far each wall reaches outward from its inner face
  float segmentHeight = 0;       // height of one wall template from its bottom edge (its position)
  std::vector<int> placedSlots;  // wall pairs placed in the scene, as slots of 10.24 units
};

// A picture that hangs under the camera (the "Background" object and the two drifting layers).
struct LayerStripData {
  Vector3 position;      // bottom centre of the strip, relative to the camera
  Vector2 size;          // width and total height of the strip
  float tileHeight = 0;  // the picture repeats every tileHeight units up the strip
};

struct LayerData {
  LayerStripData background;   // the object tagged "Background", shows _backgrounds[setting]
  LayerStripData firstLayer;   // FirstLayer, drifts down 0.8 units/s against the camera
  LayerStripData secondLayer;  // SecondLayer, drifts down 0.25 units/s against the camera
};

struct BossData {
  int hp = 0;              // _hp
  bool isDefence = false;  // isDefence at spawn; must be false or the boss can never be beaten
};

struct SquirrelData {
  BossData boss;
  bool up = false;     // up until the squirrel takes its first place
  bool right = false;  // right until the squirrel takes its first place (read by the spawner)
};

// One of the pigeon's hands: a child object carrying leftBox / rightBox.
struct PigeonHandData {
  Vector2 position;       // relative to the pigeon, in its (scaled) local units
  BoxData box;            // leftBox / rightBox; its offset is reset to (0, 2) after each attack
  bool bossHand = false;  // carries a BossHand (kills an unblocked gelmo on touch)
};

struct PigeonData {
  BossData boss;
  PigeonHandData leftHand;
  PigeonHandData rightHand;
};

// The four arrows of the run overlay, positions in canvas units (see docs/scene_data.md).
struct ArrowData {
  float time = 0;  // seconds of game time an arrow stays up (the squirrel's ShowRightUp time)
  Vector2 leftUpArrow;
  Vector2 rightUpArrow;
  Vector2 leftDownArrow;
  Vector2 rightDownArrow;
};

struct ScoreData {
  int score = 0;    // ScoreUI.score at the start of a run
  int hpCount = 0;  // number of objects in DebugUI.HPs, the life indicator
};

struct PauseData {
  PanelAnimationData panel;
};

struct MenuData {
  std::array<std::string, kDataSkinCount> infos;  // MenuAudioController.infos, shown exactly
  std::array<int, kDataSkinCount> prices{};       // MenuAudioController.prices
  bool layoutShowed = false;                      // MenuAudioController.layoutShowed
  float layoutPositionX = 0;                      // the side panel's start x, canvas units
  int extraPrice = 0;                             // Pregame.extraPrice
  int powerPrice = 0;                             // Pregame.powerPrice
  int x2Price = 0;                                // Pregame.x2Price
  int mode = 0;                                   // ModeSelector._mode
};

struct TutorialStepData {
  std::string stepMessage;
  bool isUseFinger = false;
  bool isAwaitShot = false;
  bool isAwaitUp = false;
  bool isAwaitJump = false;
  bool isAwaitRight = false;
  bool isPowerUp = false;
  bool isPoints = false;
  bool isTapToContinue = false;
  int timeoutSecond = 0;
  Vector2 startFingerPosition;  // canvas units
  Vector2 stopFingerPosition;
};

// A TutorialStepTrigger zone in the shaft (world units).
struct TutorialZoneData {
  int indexStep = 0;
  bool isTutorialEnd = false;
  Vector2 position;
  Vector2 size;
};

struct TutorialSectionData {
  std::vector<TutorialStepData> tutorialSteps;
  std::vector<TutorialZoneData> zones;
  std::vector<Vector2> powerUps;  // tutorial-only power-ups (the spawner rests meanwhile)
  Vector2 powerUpMarker;          // world position of the power-up marker
  Vector2 pointsMarker;           // canvas position of the score marker
};

struct MusicPlayerData {
  std::string clip;  // clip on the music player when the first controller is created
  bool loop = false;
  bool playsAtStart = false;  // plays that clip by itself (the first menu has no other music)
};

struct AudioData {
  int effectsPlayer = 0;  // size of the effect pool
  int birdVoices = 0;     // number of clips in each random list
  int gelmoLanding = 0;
  int squirrelLanding = 0;
  MusicPlayerData musicPlayer;
  bool ambientLoop = false;  // ambientSource loops
  std::string ambientClip;   // the run scene's AmbientController.ambientClip
};

struct DeveloperData {
  float speed = 0;      // SLIDERTEST.speed, the slider's start value
  Vector2 sliderRange;  // minimum and maximum of the slider
  std::string url;      // WWWOpen.url, http or https only
};

enum class OfferScene { Menu, Run };

// One ShowRewardVideo button.
struct RewardOfferData {
  std::string name;
  OfferScene scene = OfferScene::Menu;
  bool isCoin2x = false;
  bool isContinue = false;
  bool isGetSkin = false;
  int indexSkin = 0;
};

struct AdsData {
  bool isEnableBanner = false;  // TriggerAdsBanner.IsEnableBanner (every request hides it)
  std::vector<RewardOfferData> offers;
};

struct SceneData {
  CameraData camera;
  PlayerData player;
  SpawnerData spawner;
  std::vector<EnemyTemplateData> enemies;  // exactly kEnemyTemplateCount, by enemy type
  WallData walls;
  LayerData layers;
  BossData owl;
  SquirrelData squirrel;
  PigeonData pigeon;
  ArrowData arrows;
  ScoreData score;
  PauseData pause;
  MenuData menu;
  TutorialSectionData tutorial;
  AudioData audio;
  DeveloperData developer;
  AdsData ads;
};

// The largest scene data file read.
inline constexpr std::uintmax_t kMaxSceneDataBytes = 4 * 1024 * 1024;

// Reads and validates the file at `path`. On failure returns nothing and, when `error` is not
// null, stores one line: "<path>: <json path>: <what was expected>". Never throws.
std::optional<SceneData> LoadSceneData(const std::string& path, std::string* error);

// The same for text already in memory; `file_label` names it in messages.
std::optional<SceneData> ParseSceneData(std::string_view json_text, const std::string& file_label,
                                        std::string* error);

}  // namespace gelmo
