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
#include "menu/first_launch.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/app.hpp"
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
  if (first && data.audio.musicPlayer.playOnAwake && AudioController::Instance() == a) a->musicPlayer->Play();
}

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
  Camera* camera = cam->Add<Camera>();
  float aspect = float(Display::width()) / float(std::max(Display::height(), 1));
  camera->halfHeight = (data.camera.baseResolution.x / data.camera.baseResolution.y) / aspect * 5;
  SceneObject* bg = SpriteObject("Background", nullptr, SpriteNamed(BackgroundSpriteName(0)), kDepthBackground,
                                 {0, 5, 20});
  Vector2 bgSize = Sprites::WorldSize(bg->Find<SpriteView>()->sprite);
  bg->transform().scale = {6.0f / bgSize.x, 14.0f / bgSize.y, 1};
  for (int side : {-1, 1}) {
    float x = float(side) * (data.walls.innerFaceX + data.walls.thickness * 0.5f);
    SpriteObject("Wall", nullptr, SpriteNamed(WallSpriteName(0, side < 0)), kDepthWall, {x, 5, 0});
  }

  SceneObject* canvas = Canvas();
  BuildMenuScreens(data, &canvas->transform());
  BuildSkinOffers();
  // The side panel's column, from the top: the score board (placed with the screens), the
  // three settings, then the tutorial reset and the comfort controls, each added with one
  // AddSidePanelControl call in this order.
  Toggle<MusicStateButton>("MusicButton", kUiMusicOn, kUiMusicOff);
  Toggle<SoundStateButton>("SoundButton", kUiSoundOn, kUiSoundOff);
  Toggle<VibrationStateButton>("VibrationButton", kUiVibrationOn, kUiVibrationOff);
  AddTutorialResetControl();
  AddComfortSettings();
}

void RegisterGameScenes(const SceneData& data) {
  static SceneData kept;
  kept = data;
  Scenes::Register(kMenuScene, [] { BuildMenuScene(kept); });
  Scenes::Register(kRunScene, [] { BuildRunScene(kept); });
}

}  // namespace gelmo
