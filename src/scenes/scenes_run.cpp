// The run scene: the camera with the world controller, its shake and fit, the background and
// the two drifting layers hung under it, the clean-up area below its view, the world node with
// the walls placed below the first laid pair, the wall and enemy templates, the gelmo, and the
// registry that ties them together.
#include <string>

#include "art/art.hpp"
#include "audio/ambient_controller.hpp"
#include "audio/audio_controller.hpp"
#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "run/camera_controller.hpp"
#include "run/clear_controller.hpp"
#include "run/first_layer.hpp"
#include "run/game_controller.hpp"
#include "run/second_layer.hpp"
#include "run/shake_controller.hpp"
#include "run/wall.hpp"
#include "scenes/scenes.hpp"
#include "scenes/scenes_ads.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_run_parts.hpp"
#include "scenes/scenes_strip.hpp"
#include "scenes/scenes_tutorial.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

using namespace scenes;

namespace {

// A wall template: a node whose position is its bottom edge, carrying the Wall component, and
// picture tiles of one slot each on the given side of the shaft.
SceneObject* WallTemplate(const std::string& name, int setting, bool left, const WallData& w) {
  SceneObject* t = CreateTemplate(name);
  t->Add<Wall>();
  SpriteId tile = SpriteNamed(WallSpriteName(setting, left));
  float side = left ? -1.0f : 1.0f;
  float x = side * (w.innerFaceX + w.thickness * 0.5f);
  int slots = int(w.segmentHeight / GameController::kWallSlotHeight + 0.5f);
  for (int i = 0; i < slots; ++i) {
    float y = GameController::kWallSlotHeight * (float(i) + 0.5f);
    SpriteObject(name + "Tile", &t->transform(), tile, kDepthWall, {x, y, 0});
    // The same stone once more outside the wall, mirrored so that stone meets stone, for the
    // width a wide screen shows beyond it.
    SpriteObject(name + "Tile", &t->transform(), tile, kDepthWall, {x + side * w.thickness, y, 0})
        ->transform()
        .scale.x = -1;
  }
  return t;
}

// A strip under the camera: its node drifts (or not), the tiler keeps the view covered.
SceneObject* Strip(const std::string& name, Transform* camera, const LayerStripData& d, int order,
                   std::vector<SpriteId> bySetting, Vector2 pictureSize, GameController* game) {
  SceneObject* o = CreateObject(name, camera);
  o->transform().position = {d.position.x, d.position.y, d.position.z};
  auto* tiler = o->Add<StripTiler>();
  tiler->tileHeight = d.tileHeight;
  tiler->tileCount = 4;
  tiler->drawOrder = order;
  tiler->tileScale = {d.size.x / pictureSize.x, d.tileHeight / pictureSize.y};
  tiler->bySetting = std::move(bySetting);
  tiler->game = game;
  return o;
}

}  // namespace

void BuildRunScene(const SceneData& data) {
  // The registry first: everything else may look for it when it wakes.
  SceneObject* registry = CreateObject("MainController");
  MainController* main = registry->Add<MainController>();

  // The camera and its controllers. The fit reads its settings when it wakes.
  SceneObject* cameraObject = CreateObject("Main Camera");
  cameraObject->SetShown(false);
  cameraObject->SetTag("Camera");
  cameraObject->transform().position = data.camera.startPosition;
  cameraObject->Add<Camera>();
  auto* fit = cameraObject->Add<CameraController>();
  fit->_baseResolution = data.camera.baseResolution;
  auto* game = cameraObject->Add<GameController>();
  auto* shake = cameraObject->Add<ShakeController>();
  shake->_camTransform = &cameraObject->transform();
  shake->SetShakeAmount(data.camera.shakeAmount);

  // The world node at the origin: parent of every wall and spawned object.
  SceneObject* world = CreateObject("World");
  game->_world = world;

  // Walls: templates per setting, and the pairs placed in the scene below the first laid one.
  for (int s = 0; s < kSettingCount; ++s) {
    game->_leftWalls.push_back(WallTemplate(data.walls.leftWalls[size_t(s)], s, true, data.walls));
    game->_rightWalls.push_back(WallTemplate(data.walls.rightWalls[size_t(s)], s, false, data.walls));
  }
  for (int slot : data.walls.placedSlots) {
    for (SceneObject* t : {game->_leftWalls[0], game->_rightWalls[0]}) {
      SceneObject* wall = Spawn(t, &world->transform());
      wall->transform().position = {0, float(slot) * GameController::kWallSlotHeight, -1};
    }
  }
  // The stone below the lowest pair: the camera starts 5 units up and a 9:22 screen shows 6.9
  // units below it, which the tutorial's first step holds still. Plain pictures, no wall
  // component: nothing lays or clears walls because of them.
  for (bool left : {true, false}) {
    SpriteId tile = SpriteNamed(WallSpriteName(0, left));
    float side = left ? -1.0f : 1.0f;
    float x = side * (data.walls.innerFaceX + data.walls.thickness * 0.5f);
    float y = -0.5f * GameController::kWallSlotHeight;
    SpriteObject("WallBase", &world->transform(), tile, kDepthWall, {x, y, -1});
    SpriteObject("WallBase", &world->transform(), tile, kDepthWall, {x + side * data.walls.thickness, y, -1})
        ->transform()
        .scale.x = -1;
  }

  // Spawning.
  game->_objects = BuildEnemyTemplates(data);
  game->_objectsChances.assign(data.spawner.objectsChances.begin(), data.spawner.objectsChances.end());
  game->_objectsDelays.assign(data.spawner.objectsDelays.begin(), data.spawner.objectsDelays.end());
  BuildTutorialShaft(data, game);

  // The background (tagged, its picture set by the setting) and the two drifting layers.
  for (int s = 0; s < kSettingCount; ++s) game->_backgrounds.push_back(SpriteNamed(BackgroundSpriteName(s)));
  {
    const LayerStripData& b = data.layers.background;
    SceneObject* bg = CreateObject("Background", &cameraObject->transform());
    bg->SetTag("Background");
    bg->transform().position = {b.position.x, b.position.y + b.size.y * 0.5f, b.position.z};
    Vector2 picture = Sprites::WorldSize(game->_backgrounds[0]);
    // Taller than the strip asks where the screen is narrow, so the view is always covered.
    float height = std::max(b.size.y, 14.0f);
    bg->transform().scale = {std::max(b.size.x, 6.0f) / picture.x, height / picture.y, 1};
    bg->Add<SpriteView>(game->_backgrounds[0], kDepthBackground);
  }
  Vector2 layerPicture = Sprites::WorldSize(SpriteNamed(LayerSpriteName(0, 0)));
  std::vector<SpriteId> far, near;
  for (int s = 0; s < kSettingCount; ++s) {
    near.push_back(SpriteNamed(LayerSpriteName(s, 0)));
    far.push_back(SpriteNamed(LayerSpriteName(s, 1)));
  }
  Strip("FirstLayer", &cameraObject->transform(), data.layers.firstLayer, kDepthNearLayer, near, layerPicture,
        game)
      ->Add<FirstLayer>();
  Strip("SecondLayer", &cameraObject->transform(), data.layers.secondLayer, kDepthFarLayer, far, layerPicture,
        game)
      ->Add<SecondLayer>();

  // The clean-up area, below the view.
  {
    SceneObject* clear = CreateObject("ClearArea", &cameraObject->transform());
    BoxSettings box;
    box.size = data.camera.clearArea.size;
    box.offset = data.camera.clearArea.offset;
    clear->Add<TriggerBox>(box);
    clear->Add<ClearController>();
  }

  // The gelmo.
  PlayerParts player = BuildPlayer(data, fit);

  // Run music and ambience come from the live audio controller of the menu.
  SceneObject* ambient = CreateObject("Ambient");
  ambient->Add<AmbientController>()->ambientClip = ClipNamed(data.audio.ambientClip);

  main->SetPlayerController(player.controller);
  main->SetCameraController(fit);
  main->SetShakeController(shake);
  main->SetGameController(game);
  if (AudioController* audio = AudioController::Instance()) main->SetAudioController(audio);

  BuildRunScreen(data, player);
  BuildRunAds();
  cameraObject->SetShown(true);
}

}  // namespace gelmo
