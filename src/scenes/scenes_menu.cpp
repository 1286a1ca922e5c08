// The menu scene: the audio controller (the first one lives for the whole app), the ambient
// loop, the still shaft behind the screens, the screens themselves (scenes_menu_screens.cpp)
// and the settings toggles in the side panel.
#include <string>

#include "art/art.hpp"
#include "audio/ambient_controller.hpp"
#include "audio/audio_controller.hpp"
#include "audio/music_state_button.hpp"
#include "audio/sound_state_button.hpp"
#include "audio/vibration_state_button.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/app.hpp"
#include "progress/first_launch.hpp"
#include "run/camera_controller.hpp"
#include "scenes/board_panel.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes.hpp"
#include "scenes/scenes_ads.hpp"
#include "scenes/scenes_comfort.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_tutorial.hpp"
#include "sound/sound.hpp"

namespace gelmo {

using namespace scenes;

namespace {

std::vector<ClipId> ClipList(const std::string& base, int count) {
  std::vector<ClipId> out;
  for (int i = 0; i < count; ++i) out.push_back(ClipNamed(base + "/" + std::to_string(i)));
  return out;
}

}  // namespace

// The audio controller with its players and clips. It is filled before it wakes; a copy that
// arrives with a reloaded menu hands back to the live one and removes itself.
void BuildAudio(const SceneData& data) {
  bool first = AudioController::Instance() == nullptr;
  SceneObject* o = CreateObject("AudioController");
  o->SetShown(false);
  auto* a = o->Add<AudioController>();
  a->birdVoices = ClipList("birdVoices", data.audio.birdVoices);
  a->gelmoLanding = ClipList("gelmoLanding", data.audio.gelmoLanding);
  a->squirrelLanding = ClipList("squirrelLanding", data.audio.squirrelLanding);
  a->city = ClipNamed("city");
  a->forest = ClipNamed("forest");
  a->exploit = ClipNamed("exploit");
  a->pigeonDeath = ClipNamed("pigeonDeath");
  a->pigeonIdle = ClipNamed("pigeonIdle");
  a->pigeonAttack = ClipNamed("pigeonAttack");
  a->pigeonWings = ClipNamed("pigeonWings");
  a->pigeonTent = ClipNamed("pigeonTent");
  a->pigeonSinWings = ClipNamed("pigeonSinWings");
  a->pigeonSinIdle = ClipNamed("pigeonSinIdle");
  a->owlDeath = ClipNamed("owlDeath");
  a->owlIdle = ClipNamed("owlIdle");
  a->owlAttack = ClipNamed("owlAttack");
  a->owlWings = ClipNamed("owlWings");
  a->owlFall = ClipNamed("owlFall");
  a->gelmoDeath = ClipNamed("gelmoDeath");
  a->gelmoBonus = ClipNamed("gelmoBonus");
  a->gelmoDamage = ClipNamed("gelmoDamage");
  a->gelmoHit = ClipNamed("gelmoHit");
  a->gelmoJump = ClipNamed("gelmoJump");
  a->squirrelJump = ClipNamed("squirrelJump");
  a->squirrelBeforeJump = ClipNamed("squirrelBeforeJump");
  a->squirrelDeath = ClipNamed("squirrelDeath");
  a->buttonClick = ClipNamed("buttonClick");
  a->openShop = ClipNamed("openShop");
  a->refusal = ClipNamed("refusal");
  a->mainMenuTheme = ClipNamed("mainMenuTheme");
  a->bossFight = ClipNamed("bossFight");
  a->gameLoop = ClipNamed("gameLoop");
  a->musicPlayer = o->Add<SoundPlayer>();
  a->musicPlayer->loop = data.audio.musicPlayer.loop;
  a->musicPlayer->clip = ClipNamed(data.audio.musicPlayer.clip);
  a->ambientSource = o->Add<SoundPlayer>();
  a->ambientSource->loop = data.audio.ambientLoop;
  for (int i = 0; i < data.audio.effectsPlayer; ++i) a->effectsPlayer.push_back(o->Add<SoundPlayer>());
  o->SetShown(true);
  // The first controller starts no music itself; its music player starts the menu theme.
  if (first && data.audio.musicPlayer.playsAtStart && AudioController::Instance() == a)
    a->musicPlayer->Play();
}

namespace {

// A round toggle in the side panel: its image shows the state, a click flips it.
template <class T>
T* Toggle(const std::string& name, const char* on, const char* off) {
  SceneObject* o = AddSidePanelControl(name);
  AddImage(o, SpriteNamed(on));
  T* t = o->Add<T>();
  t->enableSprite = SpriteNamed(on);
  t->disableSprite = SpriteNamed(off);
  // The toggle wires its own click to its change; the button adds the click sound.
  AddButton(o, [] { AudioController::PlayButtonClick(); });
  return t;
}

}  // namespace

// The menu's still background is stretched to the widest view the fit allows (3:4 at the least
// half height shows 6.75 units across).
constexpr float kMenuShaftWidth = 7.0f;

void BuildMenuScene(const SceneData& data) {
  InitFirstLaunch();
  BuildAudio(data);
  BuildAdsManager();
  SceneObject* ambient = CreateObject("Ambient");
  ambient->Add<AmbientController>()->ambientClip = ClipNamed(data.audio.ambientClip);

  // A still shaft behind the menu.
  SceneObject* cam = CreateObject("Main Camera");
  cam->SetTag("Camera");
  cam->transform().position = {0, 5, -10};
  cam->Add<Camera>();
  // The same fit as the run's, refitted when the window changes shape.
  cam->Add<CameraController>()->_baseResolution = data.camera.baseResolution;
  SceneObject* bg =
      SpriteObject("Background", nullptr, SpriteNamed(BackgroundSpriteName(0)), kDepthBackground, {0, 5, 20});
  Vector2 bgSize = Sprites::WorldSize(bg->Find<SpriteView>()->sprite);
  // Tall enough for the tallest screen (9:22 shows 13.75 units) and as wide as the widest view.
  bg->transform().scale = {kMenuShaftWidth / bgSize.x, 16.0f / bgSize.y, 1};
  // Three slots above each other cover any screen's height; a second column outside each wall
  // fills what a wide screen shows beyond it.
  for (int side : {-1, 1}) {
    SpriteId tile = SpriteNamed(WallSpriteName(0, side < 0));
    float tileHeight = Sprites::WorldSize(tile).y;
    for (float outward : {0.0f, 1.0f}) {
      float x = float(side) * (data.walls.innerFaceX + data.walls.thickness * (0.5f + outward));
      for (int slot = -1; slot <= 1; ++slot)
        SpriteObject("Wall", nullptr, tile, kDepthWall, {x, 5 + float(slot) * tileHeight, 0})
            ->transform()
            .scale.x = outward > 0 ? -1.0f : 1.0f;
    }
  }

  SceneObject* canvas = Canvas();
  MenuAudioController* menu = BuildMenuScreens(data, &canvas->transform());
  BuildSkinOffers();
  // The side panel's column, from the top: the score board (placed with the screens), the
  // three settings, then the tutorial reset, the comfort controls and the BOARD panel's
  // control, each added with one AddSidePanelControl call in this order.
  Toggle<MusicStateButton>("MusicButton", kUiMusicOn, kUiMusicOff);
  Toggle<SoundStateButton>("SoundButton", kUiSoundOn, kUiSoundOff);
  Toggle<VibrationStateButton>("VibrationButton", kUiVibrationOn, kUiVibrationOff);
  AddTutorialResetControl();
  AddComfortSettings();
  BuildBoardPanel(menu, &canvas->transform());
}

void RegisterGameScenes(const SceneData& data) {
  static SceneData kept;
  kept = data;
  Scenes::Register(kMenuScene, [] { BuildMenuScene(kept); });
  Scenes::Register(kRunScene, [] { BuildRunScene(kept); });
}

}  // namespace gelmo
