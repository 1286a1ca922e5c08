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

#include <vector>

#include "platform/audio_clip.hpp"
#include "platform/audio_source.hpp"
#include "platform/object.hpp"

namespace gelmo {

class AudioController : public Component {
 public:
  GELMO_COMPONENT(AudioController)

  // --- clips, set in the scene --------------------------------------------------------
  std::vector<AudioClipId> birdVoices;
  AudioClipId city = kNoClip;    // held, played by no operation
  AudioClipId forest = kNoClip;  // held, played by no operation
  AudioClipId exploit = kNoClip;
  AudioClipId pigeonDeath = kNoClip;
  AudioClipId pigeonIdle = kNoClip;    // held, played by no operation
  AudioClipId pigeonAttack = kNoClip;  // held, played by no operation
  AudioClipId pigeonWings = kNoClip;
  AudioClipId pigeonTent = kNoClip;
  AudioClipId pigeonSinWings = kNoClip;  // held, played by no operation
  AudioClipId pigeonSinIdle = kNoClip;
  AudioClipId owlDeath = kNoClip;
  AudioClipId owlIdle = kNoClip;
  AudioClipId owlAttack = kNoClip;
  AudioClipId owlWings = kNoClip;  // held, played by no operation
  AudioClipId owlFall = kNoClip;
  AudioClipId gelmoDeath = kNoClip;
  AudioClipId gelmoBonus = kNoClip;
  AudioClipId gelmoDamage = kNoClip;
  AudioClipId gelmoHit = kNoClip;
  AudioClipId gelmoJump = kNoClip;
  std::vector<AudioClipId> gelmoLanding;
  AudioClipId squirrelJump = kNoClip;
  AudioClipId squirrelBeforeJump = kNoClip;
  AudioClipId squirrelDeath = kNoClip;
  std::vector<AudioClipId> squirrelLanding;
  AudioClipId buttonClick = kNoClip;
  AudioClipId openShop = kNoClip;
  AudioClipId mainMenuTheme = kNoClip;
  AudioClipId bossFight = kNoClip;
  AudioClipId gameLoop = kNoClip;

  // --- players, set in the scene (on this object or its children, so they survive with it)
  AudioSource* musicPlayer = nullptr;
  AudioSource* ambientSource = nullptr;
  std::vector<AudioSource*> effectsPlayer;  // the effect pool, walked in this order

  static inline Ref<AudioController> instance;
  static AudioController* Instance() { return instance.get(); }

  void Awake() override;

  // Music and ambient volume (ambient plays at half of it), stored as "MusicVolume".
  float MusicVolume() const;
  void SetMusicVolume(float value);
  // Effect volume, stored as "SoundVolume"; an effect sounds at this squared.
  float SoundVolume() const;
  void SetSoundVolume(float value);

  void MainMenuTheme();
  void GameTheme();
  void BossTheme();
  void PlayAmbient(AudioClipId audioClip);
  void StopAmbient();
  // Plays the clip once on the first idle player of the pool; dropped when all are busy.
  void PlayClip(AudioClipId clip);

  // --- static one-shots ---------------------------------------------------------------
  static void PlayOneShot(AudioClipId audioClip);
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

 private:
  void PlayMusic(AudioClipId clip);
  static void PlayLive(AudioClipId AudioController::*clip);
  static void PlayLiveRandom(std::vector<AudioClipId> AudioController::*list);
};

}  // namespace gelmo
