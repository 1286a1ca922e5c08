// The one audio controller of the app: one music track at a time, one ambient loop, and short
// effects on a fixed pool of players. The first controller created becomes `instance` and
// survives every scene load; a later one (the menu scene brings one each time it loads) hands
// back to the first, which restarts the menu theme and stops the ambient loop, and removes
// itself. Effects are played through static one-shots that do nothing while no controller
// lives, so any component can make a sound without holding a reference.
//
// The players and clips are scene settings. The controller reads its players when it wakes,
// so the scene fills them before the object is active (build it inactive, or as a template).
// Volumes are read from the store every time, never from a player.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/clip_bank.hpp"
#include "platform/object.hpp"
#include "platform/sound_player.hpp"

namespace gelmo {

class AudioController : public Component {
 public:
  GELMO_COMPONENT(AudioController)

  // --- clips, set in the scene --------------------------------------------------------
  std::vector<ClipId> birdVoices;
  ClipId city = kNoClip;    // held, played by no operation
  ClipId forest = kNoClip;  // held, played by no operation
  ClipId exploit = kNoClip;
  ClipId pigeonDeath = kNoClip;
  ClipId pigeonIdle = kNoClip;    // held, played by no operation
  ClipId pigeonAttack = kNoClip;  // held, played by no operation
  ClipId pigeonWings = kNoClip;
  ClipId pigeonTent = kNoClip;
  ClipId pigeonSinWings = kNoClip;  // held, played by no operation
  ClipId pigeonSinIdle = kNoClip;
  ClipId owlDeath = kNoClip;
  ClipId owlIdle = kNoClip;
  ClipId owlAttack = kNoClip;
  ClipId owlWings = kNoClip;  // held, played by no operation
  ClipId owlFall = kNoClip;
  ClipId gelmoDeath = kNoClip;
  ClipId gelmoBonus = kNoClip;
  ClipId gelmoDamage = kNoClip;
  ClipId gelmoHit = kNoClip;
  ClipId gelmoJump = kNoClip;
  std::vector<ClipId> gelmoLanding;
  ClipId squirrelJump = kNoClip;
  ClipId squirrelBeforeJump = kNoClip;
  ClipId squirrelDeath = kNoClip;
  std::vector<ClipId> squirrelLanding;
  ClipId buttonClick = kNoClip;
  ClipId openShop = kNoClip;
  ClipId refusal = kNoClip;  // a purchase the coins do not cover
  ClipId mainMenuTheme = kNoClip;
  ClipId bossFight = kNoClip;
  ClipId gameLoop = kNoClip;

  // --- players, set in the scene (on this object or its children, so they survive with it)
  SoundPlayer* musicPlayer = nullptr;
  SoundPlayer* ambientSource = nullptr;
  std::vector<SoundPlayer*> effectsPlayer;  // the effect pool, walked in this order

  static inline Ref<AudioController> instance;
  static AudioController* Instance() { return instance.get(); }

  void OnCreate() override;

  // Music and ambient volume (ambient plays at half of it), stored as "MusicVolume".
  float MusicVolume() const;
  void SetMusicVolume(float value);
  // Effect volume, stored as "SoundVolume"; an effect sounds at this squared.
  float SoundVolume() const;
  void SetSoundVolume(float value);

  void MainMenuTheme();
  void GameTheme();
  void BossTheme();
  void PlayAmbient(ClipId audioClip);
  void StopAmbient();
  // Plays the clip once on the first idle player of the pool; dropped when all are busy.
  void PlayClip(ClipId clip);

  // The clip field named `name` ("owlDeath", as the field is spelled), or nullptr for a name
  // that is no single clip field: how a table outside the audio names a clip.
  static ClipId AudioController::*ClipField(std::string_view name);

  // --- static one-shots ---------------------------------------------------------------
  static void PlayOnce(ClipId audioClip);
  // The clip of the field named `field`, once; nothing for a name that is no clip field.
  static void PlayNamed(std::string_view field);
  static void PlayRandomSquirrelLanding();
  static void PlayOwlAttack();
  static void PlaySquirrelJump();
  static void PlaySquirrelBeforeJump();
  static void PlayGelmoJump();
  static void PlayRandomGelmoLanding();
  static void PlayGelmoDamage();
  static void PlayGelmoDeath();
  static void PlayGelmoHit();
  static void PlayOwlFall();
  static void PlayOwlIdle();
  static void PlayPigeonDeath();
  static void PlaySquirrelDeath();
  static void PlayOwlDeath();
  static void PlayPigeonWings();
  static void PlayPigeonSinIdle();
  static void PlayExploit();
  static void PlayPigeonTent();
  static void PlayRandomBirdVoices();
  static void PlayGelmoBonus();
  static void PlayButtonClick();
  static void PlayOpenShop();
  static void PlayRefusal();

 private:
  void PlayMusic(ClipId clip);
  static void PlayLive(ClipId AudioController::*clip);
  static void PlayLiveRandom(std::vector<ClipId> AudioController::*list);
  // Which of several clips sounds is drawn here, apart from the game's random numbers: a run
  // plays the same with or without sound (a replay is checked without the menu's audio).
  int ClipChoice(int count);
  uint64_t _clipChoice = 0x9e3779b97f4a7c15ull;
};

}  // namespace gelmo
