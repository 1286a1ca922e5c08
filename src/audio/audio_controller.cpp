/*
 * Plays sounds by way of the one live controller. The static one-shots pass a pointer to a clip
 * field, the helpers read that field on the live instance, and PlayClip then looks for an idle
 * player in the pool. Volumes live in the save store: the setters push a value to the players and
 * write it back, and OnCreate does this once at start, so the players must be in place by then.
 */
#include "audio/audio_controller.hpp"

#include "data/bosses.hpp"
#include "platform/assert.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {
namespace {

// Ties a spelled name to a pointer to member, not to a clip, so the table can be constexpr and the
// clip is read later from whichever controller is asked. The lists, such as birdVoices, have
// another type and cannot be entered here.
struct NamedClip {
  std::string_view name;
  ClipId AudioController::*field;
};
// clang-format off
constexpr NamedClip kClipFields[] = {
    {"city", &AudioController::city},                   {"forest", &AudioController::forest},
    {"exploit", &AudioController::exploit},             {"pigeonDeath", &AudioController::pigeonDeath},
    {"pigeonIdle", &AudioController::pigeonIdle},       {"pigeonAttack", &AudioController::pigeonAttack},
    {"pigeonWings", &AudioController::pigeonWings},     {"pigeonTent", &AudioController::pigeonTent},
    {"pigeonSinWings", &AudioController::pigeonSinWings}, {"pigeonSinIdle", &AudioController::pigeonSinIdle},
    {"owlDeath", &AudioController::owlDeath},           {"owlIdle", &AudioController::owlIdle},
    {"owlAttack", &AudioController::owlAttack},         {"owlWings", &AudioController::owlWings},
    {"owlFall", &AudioController::owlFall},             {"gelmoDeath", &AudioController::gelmoDeath},
    {"gelmoBonus", &AudioController::gelmoBonus},       {"gelmoDamage", &AudioController::gelmoDamage},
    {"gelmoHit", &AudioController::gelmoHit},           {"gelmoJump", &AudioController::gelmoJump},
    {"squirrelJump", &AudioController::squirrelJump},   {"squirrelBeforeJump", &AudioController::squirrelBeforeJump},
    {"squirrelDeath", &AudioController::squirrelDeath}, {"buttonClick", &AudioController::buttonClick},
    {"openShop", &AudioController::openShop},           {"refusal", &AudioController::refusal},
    {"mainMenuTheme", &AudioController::mainMenuTheme},
    {"bossFight", &AudioController::bossFight},         {"gameLoop", &AudioController::gameLoop},
};
// clang-format on

constexpr bool EveryBossDeathIsAClipField() {
  for (const BossInfo& boss : kBosses) {
    bool found = false;
    for (const NamedClip& c : kClipFields) found = found || c.name == boss.deathClip;
    if (!found) return false;
  }
  return true;
}
// Stops the build on a misspelled boss clip, which PlayNamed would otherwise pass over in silence
// at run time.
static_assert(EveryBossDeathIsAClipField(),
              "a boss's death clip names no clip field of the audio controller");

}  // namespace

// Compares names exactly, case included, and walks the table in order. Callers must test for
// nullptr before applying the result to a controller, as PlayNamed does.
ClipId AudioController::*AudioController::ClipField(std::string_view name) {
  for (const NamedClip& c : kClipFields)
    if (c.name == name) return c.field;
  return nullptr;
}

void AudioController::OnCreate() {
  if (!instance) {
    instance = this;
    // Setting each volume to its stored value applies it to the players and writes it back.
    SetMusicVolume(MusicVolume());
    SetSoundVolume(SoundVolume());
    KeepAcrossScenes(&owner());
    return;
  }
  // A copy brought by a reloaded menu scene: the live controller takes the menu back.
  AudioController& live = *instance;
  // The newcomer has not touched the volumes or the store, so the live controller keeps its
  // settings.
  live.MainMenuTheme();
  if (live.ambientSource) live.ambientSource->Stop();
  // Removes the whole owning object, not just this component.
  Destroy(&owner());
}

float AudioController::MusicVolume() const {
  return SaveKeys::Read(SaveKeys::KeyMusicVolume);
}

void AudioController::SetMusicVolume(float value) {
  GELMO_ASSERT(musicPlayer && ambientSource, "the audio controller needs its music and ambient players");
  musicPlayer->SetVolume(value);
  // A music volume of 0.5 sets the ambient player to 0.25. Only the full value is stored, so
  // applying the stored volume again in OnCreate does not halve it a second time.
  ambientSource->SetVolume(value / 2);
  SaveKeys::Write(SaveKeys::KeyMusicVolume, value);
}

float AudioController::SoundVolume() const {
  return SaveKeys::Read(SaveKeys::KeySoundVolume);
}

void AudioController::SetSoundVolume(float value) {
  // Empty slots in the pool are skipped, and the value is stored even when there is no player to
  // set.
  for (SoundPlayer* player : effectsPlayer)
    if (player) player->SetVolume(value);
  SaveKeys::Write(SaveKeys::KeySoundVolume, value);
}

// All three themes share this one player, so starting one replaces the clip of the last. The clip
// is assigned first because Play takes no argument.
void AudioController::PlayMusic(ClipId clip) {
  GELMO_ASSERT(musicPlayer, "the audio controller needs its music player");
  musicPlayer->clip = clip;
  musicPlayer->Play();
}

void AudioController::MainMenuTheme() {
  PlayMusic(mainMenuTheme);
}
void AudioController::GameTheme() {
  PlayMusic(gameLoop);
}
void AudioController::BossTheme() {
  PlayMusic(bossFight);
}

void AudioController::PlayAmbient(ClipId audioClip) {
  GELMO_ASSERT(ambientSource, "the audio controller needs its ambient player");
  ambientSource->clip = audioClip;
  // Clears any mute left on the player, so that the new loop can be heard.
  ambientSource->SetMute(false);
  ambientSource->Play();
}

void AudioController::StopAmbient() {
  if (ambientSource) ambientSource->Stop();
}

void AudioController::PlayClip(ClipId clip) {
  // The pool never grows and no sounding effect is cut off: a busy pool drops the effect.
  const float volume = SoundVolume();
  for (SoundPlayer* player : effectsPlayer) {
    if (player && !player->isPlaying()) {
      // The volume is passed on top of the one SetSoundVolume gave the player, so a setting of 0.5
      // sounds at 0.25.
      player->PlayOnce(clip, volume);
      return;
    }
  }
}

// The field is read only after the null check, since a pointer to member needs an object to apply
// to.
void AudioController::PlayLive(ClipId AudioController::*clip) {
  if (AudioController* live = Instance()) live->PlayClip(live->*clip);
}

void AudioController::PlayLiveRandom(std::vector<ClipId> AudioController::*list) {
  AudioController* live = Instance();
  if (!live) return;
  const std::vector<ClipId>& clips = live->*list;
  // An empty list must leave here, because ClipChoice would take a remainder by zero.
  if (clips.empty()) return;
  live->PlayClip(clips[size_t(live->ClipChoice(int(clips.size())))]);
}

// An xorshift step followed by a remainder: a count of 3 gives 0, 1 or 2. The count must be
// positive. The state must never be zero, as the shifts would then keep it there; a nonzero seed
// never reaches zero.
int AudioController::ClipChoice(int count) {
  _clipChoice ^= _clipChoice << 13;
  _clipChoice ^= _clipChoice >> 7;
  _clipChoice ^= _clipChoice << 17;
  return int(_clipChoice % uint64_t(count));
}

void AudioController::PlayOnce(ClipId audioClip) {
  if (AudioController* live = Instance()) live->PlayClip(audioClip);
}

// A list name such as "birdVoices" is not in the table either, so it plays nothing.
void AudioController::PlayNamed(std::string_view field) {
  if (ClipId AudioController::*clip = ClipField(field)) PlayLive(clip);
}

// The one-shots from here on differ only in the field they hand over: a single clip goes through
// PlayLive, a list through PlayLiveRandom.
void AudioController::PlayRandomSquirrelLanding() {
  PlayLiveRandom(&AudioController::squirrelLanding);
}
void AudioController::PlayOwlAttack() {
  PlayLive(&AudioController::owlAttack);
}
void AudioController::PlaySquirrelJump() {
  PlayLive(&AudioController::squirrelJump);
}
void AudioController::PlaySquirrelBeforeJump() {
  PlayLive(&AudioController::squirrelBeforeJump);
}
void AudioController::PlayGelmoJump() {
  PlayLive(&AudioController::gelmoJump);
}
void AudioController::PlayRandomGelmoLanding() {
  PlayLiveRandom(&AudioController::gelmoLanding);
}
void AudioController::PlayGelmoDamage() {
  PlayLive(&AudioController::gelmoDamage);
}
void AudioController::PlayGelmoDeath() {
  PlayLive(&AudioController::gelmoDeath);
}
void AudioController::PlayGelmoHit() {
  PlayLive(&AudioController::gelmoHit);
}
void AudioController::PlayOwlFall() {
  PlayLive(&AudioController::owlFall);
}
void AudioController::PlayOwlIdle() {
  PlayLive(&AudioController::owlIdle);
}
void AudioController::PlayPigeonDeath() {
  PlayLive(&AudioController::pigeonDeath);
}
void AudioController::PlaySquirrelDeath() {
  PlayLive(&AudioController::squirrelDeath);
}
void AudioController::PlayOwlDeath() {
  PlayLive(&AudioController::owlDeath);
}
void AudioController::PlayPigeonWings() {
  PlayLive(&AudioController::pigeonWings);
}
void AudioController::PlayPigeonSinIdle() {
  PlayLive(&AudioController::pigeonSinIdle);
}
void AudioController::PlayExploit() {
  PlayLive(&AudioController::exploit);
}
void AudioController::PlayPigeonTent() {
  PlayLive(&AudioController::pigeonTent);
}
// The same voice may sound twice running, since the draw does not exclude the last choice.
void AudioController::PlayRandomBirdVoices() {
  PlayLiveRandom(&AudioController::birdVoices);
}
void AudioController::PlayGelmoBonus() {
  PlayLive(&AudioController::gelmoBonus);
}
void AudioController::PlayButtonClick() {
  PlayLive(&AudioController::buttonClick);
}
void AudioController::PlayOpenShop() {
  PlayLive(&AudioController::openShop);
}
void AudioController::PlayRefusal() {
  PlayLive(&AudioController::refusal);
}

}  // namespace gelmo
